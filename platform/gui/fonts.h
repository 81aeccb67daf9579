// The class library's faces: Tahoma, Courier and MS Sans Serif. Debian's fonts-wine package holds
// free, metric-compatible versions of them in a folder of its own that fontconfig does not read;
// registered with the application they make captions fit as they were laid out. Where they are
// missing, DejaVu stands in.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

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

// Paper. A face that looks right on the screen may not print: fonts-wine's Courier holds only
// bitmaps at screen sizes, with no outlines to scale to a printer or to embed in a PDF. Printed
// text keeps its size and attributes and takes a printable face of its kind in its place.

// True when `font` resolves to a face with outlines whose licence lets a document embed it.
// Found in the face's tables alone: the screen goes on drawing the face as before.
bool printableFace(const QFont& font);

// The faces that stand in on paper, in order: DejaVu (fonts-dejavu-core), then Liberation.
const QStringList& printFixedFamilies();
const QStringList& printProportionalFamilies();

// The first of `preferred` that is installed and printable (and fixed pitch when `fixedPitch`),
// else the system's face of that kind, else the first such face installed; empty when none is.
QString printableFamily(bool fixedPitch, const QStringList& preferred);

// `font` as it goes on paper: itself when its face prints, else the same font in a printable
// face of its kind; a fixed-pitch font stays fixed pitch while any such face is installed.
QFont printableFont(const QFont& font);

}  // namespace kv
