// SPDX-License-Identifier: GPL-3.0-or-later
#include <app/first_frame_pack.h>

#include <engine/qt/prerendered.h>

// The pack's bytes, as the build wrote them, aligned for its pixels to be read in place.
// clang-format off
asm(".section .rodata\n"
    ".balign 64\n"
    "murvane_first_frame_pack:\n"
    ".incbin \"" MURVANE_FIRST_FRAME_PACK "\"\n"
    "murvane_first_frame_pack_end:\n"
    ".previous\n");
// clang-format on
extern "C" const unsigned char murvane_first_frame_pack[];
extern "C" const unsigned char murvane_first_frame_pack_end[];

namespace app {

std::span<const unsigned char> first_frame_pack()
{
    return { murvane_first_frame_pack, size_t(murvane_first_frame_pack_end - murvane_first_frame_pack) };
}

void use_first_frame_pack()
{
    auto pack = first_frame_pack();
    engine::prerendered::use_pack(pack.data(), pack.size());
}

} // namespace app
