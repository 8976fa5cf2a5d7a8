#include "core/signed_in_user.h"

namespace velk::core {

namespace {

struct SignedIn
{
    std::optional<QString> id;
    std::optional<RosterUser> user;
};

SignedIn &signedInSlot()
{
    static SignedIn slot;
    return slot;
}

} // namespace

std::optional<QString> signedInUserId()
{
    return signedInSlot().id;
}

std::optional<RosterUser> signedInUser()
{
    return signedInSlot().user;
}

void setSignedInUserId(std::optional<QString> userId)
{
    SignedIn &slot = signedInSlot();
    // A record of someone else no longer names who is signed in.
    if (!userId || !slot.user || slot.user->id != *userId)
        slot.user.reset();
    slot.id = std::move(userId);
}

void setSignedInUser(const RosterUser &user)
{
    signedInSlot() = {user.id, user};
}

} // namespace velk::core
