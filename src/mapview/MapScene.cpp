/*
 * Chooses the name written beside a member, giving an empty text for a null one.
 */
#include "mapview/MapScene.h"

#include "core/model/MapMembers.h"

QString MapScene::MemberLabel(const core::model::MapMembers* member) const
{
    if (!member)
        return {};
    if (member == UserMember.get()) {
        const QString followed = FollowedCharacterName.trimmed();
        if (!followed.isEmpty())
            return followed;
    }
    return member->Username;
}
