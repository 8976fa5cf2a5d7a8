#include "core/signed_in_user.h"

namespace velk::core {

namespace {

std::optional<QString> &signedInUserSlot()
{
    static std::optional<QString> slot;
    return slot;
}

} // namespace

std::optional<QString> signedInUserId()
{
    return signedInUserSlot();
}

void setSignedInUserId(std::optional<QString> userId)
{
    signedInUserSlot() = std::move(userId);
}

} // namespace velk::core
