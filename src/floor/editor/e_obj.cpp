/*
 * Copies decor objects between the stored FloorObject and the editor's EObj. Whole numbers widen
 * to real ones on the way in and are rounded on the way out, so fractions from a drag end in
 * view().
 */
#include "floor/editor/e_obj.h"

namespace velk::floor {

FloorObject EObj::view() const
{
    FloorObject out;
    out.zone = zone;
    out.kind = kind;
    out.label = label;
    // Rounds to the nearest unit, 10.5 to 11; a missing coordinate would become 0.
    out.x = planUnits(x.value_or(0));
    out.y = planUnits(y.value_or(0));
    out.width = planUnits(width);
    out.height = planUnits(height);
    out.color = color;
    out.fontSize = fontSize;
    out.rotation = rotation;
    out.textRotation = textRotation;
    out.image = image;
    return out;
}

std::shared_ptr<EObj> EObj::of(const FloorObject &object, const QString &zone)
{
    auto out = std::make_shared<EObj>();
    // Only a missing zone takes the fallback; an empty one stays empty.
    out->zone = object.zone.value_or(zone);
    out->kind = object.kind;
    out->label = object.label;
    out->x = object.x;
    out->y = object.y;
    out->width = object.width;
    out->height = object.height;
    out->color = object.color;
    out->fontSize = object.fontSize;
    out->rotation = object.rotation;
    out->textRotation = object.textRotation;
    out->image = object.image;
    return out;
}

} // namespace velk::floor
