/*
 * Works out everything the product board shows from the prepared menu and the till's inputs,
 * without drawing anything. It first settles one mode, in this order: search, popular products, a
 * quick menu, or a category root with an optional subgroup. The product list, rail, heading and
 * tabs are then derived from that choice, so they agree with each other. Products and the chosen
 * categories are carried as indexes into the menu that the result holds.
 */
#include "till/board/board_view.h"

#include "core/http/picture_url.h"
#include "i18n/l.h"

namespace velk::till {

namespace {

// The menu's products of the given ids, in the ids' order; ids no product
// has are skipped.
QList<int> productsById(const BoardMenu &menu, const QStringList &ids)
{
    QList<int> found;
    found.reserve(ids.size());
    for (const QString &id : ids) {
        if (const int index = menu.productIndex(id); index >= 0)
            found.append(index);
    }
    return found;
}

} // namespace

BoardView boardView(const std::shared_ptr<const BoardMenu> &prepared, const BoardInputs &inputs,
                    const QString &language)
{
    BoardView view;
    // The view shares ownership of the menu its indexes point into, and the references below rely
    // on it too. Without a prepared menu a board made from null stands in, so nothing further down
    // tests for null.
    view.menu = prepared ? prepared : BoardMenu::of(nullptr);
    const BoardMenu &board = *view.menu;
    const Menu &menu = board.menu();
    const QString popularLabel = l(language).popular;

    const bool popularAvailable = !menu.popularProductIds.isEmpty();
    view.searchText = inputs.searchQuery.trimmed().toLower();
    view.searching = !view.searchText.isEmpty();
    view.popularShown = !view.searching && popularAvailable && inputs.heading == BoardInputs::kPopular;
    if (!view.searching && inputs.heading) {
        // Stops at the first quick menu with the id; a heading that matches none leaves -1, and
        // the board falls back to the categories.
        for (int i = 0; i < menu.quickMenus.size() && view.quickMenu < 0; ++i) {
            if (menu.quickMenus[i].id == *inputs.heading)
                view.quickMenu = i;
        }
    }

    // Runs during a search as well, so the heading keeps a title and colour then. The first root
    // is the default when no group is selected or the selected id is not a root's.
    if (!view.popularShown && view.quickMenu < 0 && !board.roots().isEmpty()) {
        view.currentRoot = board.roots().first();
        for (int root : board.roots()) {
            if (inputs.selectedGroup && menu.categories[root].id == *inputs.selectedGroup) {
                view.currentRoot = root;
                break;
            }
        }
    }
    // Without a current root the list is empty, which keeps -1 from being used as an index.
    const QList<int> subgroups =
        view.currentRoot >= 0 ? board.children(menu.categories[view.currentRoot].id) : QList<int>();
    // A subgroup counts only under the current root; one left selected from another root matches
    // nothing here, and the whole root is shown.
    for (int sub : subgroups) {
        if (inputs.selectedSubgroup && menu.categories[sub].id == *inputs.selectedSubgroup) {
            view.currentSubgroup = sub;
            break;
        }
    }

    if (view.searching)
        view.products = board.search(view.searchText);
    else if (view.popularShown)
        view.products = productsById(board, menu.popularProductIds);
    else if (view.quickMenu >= 0)
        view.products = productsById(board, menu.quickMenus[view.quickMenu].productIds);
    else if (view.currentSubgroup >= 0)
        view.products = board.productsOf(menu.categories[view.currentSubgroup].id);
    else if (view.currentRoot >= 0)
        view.products = board.productsUnderRoot(menu.categories[view.currentRoot].id);
    view.count = int(view.products.size());
    for (int product : std::as_const(view.products)) {
        if (board.hasPicture(product)) {
            view.anyPicture = true;
            break;
        }
    }

    // The rail. While a search runs nothing on it is marked.
    if (popularAvailable) {
        view.rail.append({.kind = BoardRailEntry::Kind::Popular,
                          .id = BoardInputs::kPopular,
                          .label = popularLabel,
                          .colour = BoardMenu::popularColour(),
                          .selected = view.popularShown});
    }
    for (int i = 0; i < menu.quickMenus.size(); ++i) {
        view.rail.append({.kind = BoardRailEntry::Kind::QuickMenu,
                          .id = menu.quickMenus[i].id,
                          .label = menu.quickMenus[i].label(language),
                          .colour = BoardMenu::quickMenuColour(),
                          .selected = view.quickMenu == i});
    }
    for (int root : board.roots()) {
        const MenuCategory &category = menu.categories[root];
        // The current root stays set during a search, so the search has to be ruled out here for
        // the tile to be unmarked.
        view.rail.append({.kind = BoardRailEntry::Kind::Category,
                          .id = category.id,
                          .label = category.label(language),
                          .colour = board.categoryColour(root),
                          .pictureUrl = category.image ? absolutePictureUrl(*category.image) : std::nullopt,
                          .selected = !view.searching && view.currentRoot == root});
    }

    // The heading: title, colour, count; tabs under a root with children.
    if (view.popularShown) {
        view.title = popularLabel;
        view.titleColour = BoardMenu::popularColour();
    } else if (view.quickMenu >= 0) {
        view.title = menu.quickMenus[view.quickMenu].label(language);
        view.titleColour = BoardMenu::quickMenuColour();
    } else {
        // A chosen subgroup gives the title its name, while the colour stays the root's.
        const int titled = view.currentSubgroup >= 0 ? view.currentSubgroup : view.currentRoot;
        if (titled >= 0)
            view.title = menu.categories[titled].label(language);
        view.titleColour =
            view.currentRoot >= 0 ? board.categoryColour(view.currentRoot) : BoardMenu::defaultColour();
    }
    view.tabColour = view.titleColour;
    // Under a root with two subgroups and the second one chosen, this makes three tabs with the
    // last selected.
    if (!view.searching && view.currentRoot >= 0 && !subgroups.isEmpty()) {
        view.tabs.append({.label = menu.categories[view.currentRoot].label(language),
                          .selected = view.currentSubgroup < 0});
        for (int sub : subgroups) {
            view.tabs.append({.label = menu.categories[sub].label(language),
                              .subgroupId = menu.categories[sub].id,
                              .selected = view.currentSubgroup == sub});
        }
    }
    return view;
}

} // namespace velk::till
