// SPDX-License-Identifier: GPL-3.0-or-later
// Every distinct picture of the window: its file name, the control members
// that carry it, and how to draw and encode it.
#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace pm {

struct Picture {
    QString file; // name inside the pictures folder
    QString members; // the members of the window definition that carry it
    std::function<void(const QString& path)> write;
};

std::vector<Picture> catalogue();

} // namespace pm
