#pragma once

#include "platform/Desktop.h"

class UOA_API;

// The hidden window of one UOAssist link: the window whose handle the link registers with
// UOAssist and where UOAssist's notifications arrive (its procedure is replaced by the link,
// see modProc). Never shown; it closes with its link.
class UOA_Response {
public:
    explicit UOA_Response(UOA_API* link);
    ~UOA_Response();
    UOA_Response(const UOA_Response&) = delete;
    UOA_Response& operator=(const UOA_Response&) = delete;

    /// The window's handle on the desktop; 0 when it could not be opened.
    platform::WindowHandle Handle() const { return mHandle; }

    /// The link that owns the window.
    UOA_API* const myApi;

private:
    platform::WindowHandle mHandle = 0;
};
