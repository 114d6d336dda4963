#pragma once
// What the "&COM Port" menu needs of the meter link: the state behind its marks
// and enables, the two ways to choose a port, and the device a number names.

#include <string>

namespace quelm {

class PortMenuSource {
public:
    virtual ~PortMenuSource() = default;

    // Radio mark and enable state of "&COMn", n = 1 to 4.
    virtual bool portMarked(int n) const = 0;
    virtual bool portCommandEnabled(int n) const = 0;
    virtual bool otherPortEnabled() const = 0;

    virtual void selectFixedPort(int n) = 0;
    // The value the port dialog starts with.
    virtual int otherPortDialogValue() const = 0;
    // The value the user confirmed; values the link does not take change nothing.
    virtual void selectOtherPort(unsigned value) = 0;

    // The device port number n stands for, e.g. "/dev/ttyUSB0" or "COM1".
    virtual std::string deviceForPort(int n) const = 0;
};

} // namespace quelm
