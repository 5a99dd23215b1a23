#pragma once

#include <QtGlobal>

// The numbers of the group server's messages: one number space for both directions (8 is not
// used). A frame may carry any other number; the client ignores those.
namespace ServerCommand {

enum Number : qint32 {
    Version = 0,         // server asks; client answers its protocol version
    Network = 1,         // server asks; client answers the network's name
    Password = 2,        // server: "OK" when the network exists; client: the password's MD5 digest
    DisplayName = 3,     // server: "OK" when the password is right; client: its display name
    Position = 4,        // server: "OK" when the name is accepted; client: a PositionRecord
    Members = 5,         // server: one MemberRecord; client: "UPDATE"
    MemberLeft = 6,      // server: the name of a member who left
    Chat = 7,            // server: sender, a zero byte, the text; client: the text
    Admin = 9,           // server: a number above 0 for an administrator; client: empty question
    Kick = 10,           // client: a KickBanRecord
    Ban = 11,            // client: a KickBanRecord
    Broadcast = 12,      // client: a message for every member
    Kicked = 996,        // server: the reason
    Banned = 997,        // server: the reason
    ServerMessage = 998, // server: a text to show
    ServerClosing = 999, // server: shutting down
};

} // namespace ServerCommand
