// SPDX-License-Identifier: GPL-3.0-or-later
// The contact sheet: every picture as written, labelled with its file name and
// the control members that carry it, for a person to look over.
#pragma once

#include "catalogue.h"

#include <QString>

#include <vector>

namespace pm {

void write_contact_sheet(
    const std::vector<Picture>& pictures, const QString& folder, const QString& sheet_path);

} // namespace pm
