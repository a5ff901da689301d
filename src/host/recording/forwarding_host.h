// A host that passes every call on to another: what the recorder and the player stand on,
// overriding only the calls they have to. A new call of Host gets its line here, so that
// both pass it on without a change of their own.
#pragma once

#include "console/host.h"

namespace gormelax::recording {

class ForwardingHost : public Host {
 public:
  explicit ForwardingHost(Host& inner) : inner_(inner) {}

  std::int64_t NowUs() override { return inner_.NowUs(); }
  void SleepUntilUs(std::int64_t deadline_us) override { inner_.SleepUntilUs(deadline_us); }
  void SleepUntilKeyOrUs(std::int64_t deadline_us) override {
    inner_.SleepUntilKeyOrUs(deadline_us);
  }
  TimeOfDay LocalTime() override { return inner_.LocalTime(); }
  void PollKeys(KeyBuffer& keys) override { inner_.PollKeys(keys); }
  void WaitForKeys(KeyBuffer& keys) override { inner_.WaitForKeys(keys); }
  bool TakeBreak() override { return inner_.TakeBreak(); }
  void Present(const Grid& grid, const CursorState& cursor) override {
    inner_.Present(grid, cursor);
  }
  void QueueNote(const Note& note) override { inner_.QueueNote(note); }
  void SilenceSpeaker() override { inner_.SilenceSpeaker(); }
  CommandStatus RunCommand(const std::string& command, Grid& grid, CursorState& cursor,
                           KeyBuffer& typed_ahead) override {
    return inner_.RunCommand(command, grid, cursor, typed_ahead);
  }
  std::int64_t HeldUs() override { return inner_.HeldUs(); }

 protected:
  Host& inner() { return inner_; }

 private:
  Host& inner_;
};

}  // namespace gormelax::recording
