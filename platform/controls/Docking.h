// Platform-internal: the hooks through which the controls and forms layers
// keep docking informed. Include only from platform .cpp files.
#pragma once

#include "platform/controls/Controls.h"

struct _XDisplay;

// The height of the dock manager's grabber bar above each docked control.
constexpr int DockGrabberSize = 12;

// A control is going away: it leaves its dock site, and as a dock site it
// lets its clients go. Called at the start of ~TWinControl and ~TControl.
void DockControlDestroyed(TControl* control);
// A control gets another parent: when that is not its dock site, it is no
// longer docked there.
void DockControlReparented(TControl* control, TWinControl* newParent);
// Places the docked controls of a dock site in area (site client
// coordinates), at the end of the site's Realign.
void DockSiteRealign(TWinControl* site, const TRect& area);
// The window manager moved a top-level form (a move the program did not make).
void DockClientMoved(TCustomForm* form);

// Whether a mouse button is held, asked of the X server (DockingX11.cpp).
bool X11PointerButtonsHeld(_XDisplay* display);
