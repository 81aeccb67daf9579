// The configuration text of the main window's status bar, as the data library sees it. The main
// window attaches itself once it exists; until then nothing is shown.
#pragma once

class ConfigOriginDisplay {
  public:
    virtual ~ConfigOriginDisplay() = default;
    virtual void showConfigOrigin() = 0;
};

// Main thread only. Pass nullptr to detach.
void setConfigOriginDisplay(ConfigOriginDisplay* display);
ConfigOriginDisplay* configOriginDisplay();

// showConfigOrigin on the attached display, if any.
void showConfigOrigin();
