#include "kit/fonts.h"
#include "kit/resources.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QThreadPool>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace velk::kit {

// Outside any namespace: the resource initialiser of a static library is
// reached by this name only.
static void initAssetResources()
{
    ::initVelkAssets();
}

namespace {

constexpr char kPxProperty[] = "kitFontPx";
constexpr char kWeightProperty[] = "kitFontWeight";

const QStringList &interfaceFamilies()
{
    // The system family the looks name first exists on Apple's systems only.
    // Elsewhere the font database looks a family it does not have up in
    // every installed family and asks fontconfig for a sorted list of
    // stand-ins, once per thread and script, before it reaches Noto Sans,
    // which it would use anyway: there the list starts with Noto Sans. Noto
    // Sans and Noto Sans Arabic carry every script of the ten languages.
#ifdef Q_OS_DARWIN
    static const QStringList families{QStringLiteral(".AppleSystemUIFont"), QStringLiteral("Noto Sans"),
                                      QStringLiteral("Noto Sans Arabic")};
#else
    static const QStringList families{QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Arabic")};
#endif
    return families;
}

// The embedded icon font goes by a family name of its own: under the
// original's name the font database may pick another installed copy of it
// (the system package's WOFF2 costs a decode at the first icon drawn).
QString iconFamily()
{
    static const QString family = [] {
        initAssetResources();
        const int id =
            QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/VelkIcons-Regular.ttf"));
        const QStringList names = QFontDatabase::applicationFontFamilies(id);
        return names.isEmpty() ? QStringLiteral("Velk Icons") : names.first();
    }();
    return family;
}

} // namespace

TextScale &TextScale::instance()
{
    static TextScale scale;
    return scale;
}

void TextScale::setValue(double scale)
{
    if (scale <= 0 || scale == m_value)
        return;
    m_value = scale;
    for (QWidget *widget : QApplication::allWidgets()) {
        const QVariant px = widget->property(kPxProperty);
        if (px.isValid())
            widget->setFont(font(px.toReal(), widget->property(kWeightProperty).toInt()));
    }
    Q_EMIT changed(scale);
}

QFont font(qreal px, int weight)
{
    QFont f;
    f.setFamilies(interfaceFamilies());
    f.setPixelSize(std::max(1, int(std::lround(px * TextScale::instance().value()))));
    f.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
    return f;
}

void setFont(QWidget *widget, qreal px, int weight)
{
    widget->setProperty(kPxProperty, px);
    widget->setProperty(kWeightProperty, weight);
    widget->setFont(font(px, weight));
}

QFont iconFont(qreal px)
{
    QFont f(iconFamily());
    f.setPixelSize(std::max(1, int(std::lround(px))));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void preloadFonts()
{
    // The database is shared by every thread and guarded: a UI thread that
    // needs it first waits for the worker rather than reading it again. The
    // families the interface font falls back on are kept in it as well.
    QThreadPool::globalInstance()->start([] {
        QFontDatabase::families();
        iconFamily();
        // Not font(): the text scale is the UI thread's object.
        QFont text;
        text.setFamilies(interfaceFamilies());
        text.setPixelSize(14);
        QFontMetrics(text).horizontalAdvance(QStringLiteral("0"));
    });
}

} // namespace velk::kit
