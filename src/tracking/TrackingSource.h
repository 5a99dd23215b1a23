#pragma once

/// The kinds of source a tracked character comes from. No character stores its kind: the
/// client selector tells a UOAssist link by its class and the Enhanced Client source by
/// `IsEnhancedClient`.
enum class TrackingSource {
    UOAssist,       // UOA_API, one per UOAssist message window
    EnhancedClient, // UOPosition, the one reader of the Enhanced Client's position log
    Browser,        // BrowserTrackedCharacter, one per loopback WebSocket connection
};
