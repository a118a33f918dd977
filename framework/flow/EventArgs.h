// The base of event-argument records handed to (sender, arguments) events; Empty stands for "nothing to say".
#pragma once

namespace Classes::Core {

class EventArgs {
public:
    virtual ~EventArgs() = default;
    static const EventArgs Empty;
};

inline const EventArgs EventArgs::Empty{};

}  // namespace Classes::Core
