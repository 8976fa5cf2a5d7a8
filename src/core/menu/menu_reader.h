#pragma once

#include "core/menu/menu.h"
#include "platform/namespaces.h"

#include <QByteArrayView>

namespace velk::core {

// A snapshot's text read into a Menu in one pass: each product is made as
// soon as its part of the text is parsed, and its part of the tree freed
// there and then. A snapshot of tens of thousands of products therefore
// never stands in memory as a whole JSON tree beside the menu made of it.
// The same menu as Menu::fromJson(json::parse(text)), and a text one of them
// refuses the other refuses too; where a snapshot has more than one record of
// the wrong shape, the reader names a product's fault after those of the
// records that follow the products.
class MenuReader
{
public:
    // Throws JsonFormatError for text that is not JSON (or nests deeper than
    // json::kMaxNesting) and JsonShapeError for a snapshot Menu::fromJson
    // refuses.
    static Menu read(QByteArrayView text);
};

} // namespace velk::core
