// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// libmpv and FluidSynth are opened on the first call of one of their
// functions (see lazylibraries.cpp); this opens libmpv ahead of that, on any
// thread, so the call that needs it finds it loaded.

namespace tunorama {

// Opens libmpv; false when it cannot be opened.
bool preloadMpvLibrary();

}  // namespace tunorama
