// The look shared by the run-time row texts: unit rows, matrix cells and headers, group numbers.
#pragma once

namespace kv {
class StaticText;
}

void styleRowCell(kv::StaticText* cell);
