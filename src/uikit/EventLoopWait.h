#pragma once

namespace vx {

// Lets that much time pass while this thread's events keep running (the
// windows repaint, timers fire).
void WaitWithEvents(int milliseconds);

}  // namespace vx
