/*
 * Opens the hidden window of a link and, if that succeeded, has modProc forget it before the
 * window is destroyed.
 */
#include "tracking/UOA_Response.h"

#include "platform/Services.h"
#include "tracking/modProc.h"

UOA_Response::UOA_Response(UOA_API* link) : myApi(link)
{
    mHandle = platform::service<platform::Desktop>().createWindow("UOA_Response", "UOAResponse");
}

UOA_Response::~UOA_Response()
{
    if (!mHandle)
        return;
    modProc::ForgetWindow(mHandle);
    platform::service<platform::Desktop>().destroyWindow(mHandle);
}
