// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One run of the program without windows: the wired core and its session,
// with fakes for the engine, the prompt and the event pump.
#include "app/playercore.h"
#include "app/session.h"
#include "core/linefile.h"
#include "support/fakeengine.h"
#include "support/testutil.h"

namespace tunorama::test {

struct HeadlessProgram {
  FakeEngine engine;
  FakePrompt prompt;
  FakePump pump;
  PlayerCore core{engine, prompt, pump};
  Session session{core};

  MainWindowState& s() { return core.state; }
  // Runs shutdown and tells whether it ran to its end: the dialogs were
  // closed, the engine's last call made and no file left open.
  bool closeCompletes() {
    int closed = 0;
    session.shutDown([&] { ++closed; });
    return closed == 1 && !engine.calls.isEmpty() && engine.calls.last() == "closeEngine()" &&
           !FileChannel::busy();
  }
};

}  // namespace tunorama::test
