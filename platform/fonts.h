// The class library's faces: Tahoma, Courier and MS Sans Serif. Debian's fonts-wine package holds
// free, metric-compatible versions of them in a folder of its own that fontconfig does not read;
// registered with the application they make captions fit as they were laid out. Where they are
// missing, DejaVu stands in.
#pragma once

#include <QFont>
#include <QString>

namespace kv {

// The folder of the fonts-wine faces.
QString classLibraryFontFolder();

// Registers the faces found in `folder` with the running application (after QApplication is
// made); gives how many were added. A face already registered is not added again.
int registerClassLibraryFonts(const QString& folder = classLibraryFontFolder());

// Tahoma at `points`, regular; DejaVu Sans when Tahoma is missing.
QFont tahomaFont(int points);

// Courier at `points`, regular, always a fixed-pitch face: without Courier the system's
// fixed-pitch face stands in, so that columns line up.
QFont courierFont(int points);

}  // namespace kv
