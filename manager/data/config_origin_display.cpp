/*
 * Keeps one non-owning display pointer; showConfigOrigin forwards to it, doing nothing while none
 * is attached.
 */
#include "data/config_origin_display.h"

namespace {
ConfigOriginDisplay* attachedDisplay = nullptr;
}

void setConfigOriginDisplay(ConfigOriginDisplay* display) {
    attachedDisplay = display;
}

ConfigOriginDisplay* configOriginDisplay() {
    return attachedDisplay;
}

void showConfigOrigin() {
    if (attachedDisplay != nullptr) {
        attachedDisplay->showConfigOrigin();
    }
}
