// The contact sheet: every picture as written, labelled with its file name and
// the control members that carry it, for a person to look over.
#pragma once

#include "catalogue.h"

#include <QString>

#include <vector>

namespace pm {

void writeContactSheet(const std::vector<Picture>& pictures, const QString& folder, const QString& sheetPath);

} // namespace pm
