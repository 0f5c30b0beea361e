#pragma once

#include "platform/DesktopHost.h"

// The host in a browser: the services of the desktop host, and a photo handed to the
// gallery is offered to the player as a download of the same name
// ({"event":"platform","call":"download","name":...} in the trace).
class WebHost : public DesktopHost {
public:
    void refreshDCIM(const std::string& path) override;
};
