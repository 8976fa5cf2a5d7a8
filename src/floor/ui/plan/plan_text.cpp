/*
 * Builds a plan font from the interface families, keeping size and weight within what Qt accepts.
 */
#include "floor/ui/plan/plan_text.h"

#include "kit/fonts.h"

#include <algorithm>
#include <cmath>

namespace velk::floor {

QFont planFont(double px, int weight)
{
    // Looked up on the first call and shared by later ones.
    static const QStringList families = kit::font(12).families();
    QFont f;
    f.setFamilies(families);
    f.setPixelSize(std::max(1, int(std::lround(px))));
    f.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
    return f;
}

} // namespace velk::floor
