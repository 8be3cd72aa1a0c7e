// A file or value the user gave that cannot be used. The message names the
// file (and where in it) and says what is wrong; every front end shows it as
// it is.
#pragma once

#include <stdexcept>
#include <string>

namespace thornbrake::app {

class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A settings file given where a scenario belongs: the front end words its
// own advice (the command line names --settings, the page its settings panel).
class SettingsFileNotScenario : public InputError {
public:
    explicit SettingsFileNotScenario(const std::string& file)
        : InputError(file + ": this is a settings file, not a scenario (a .toml file)"), file_(file) {}
    const std::string& file() const { return file_; }

private:
    std::string file_;
};

}  // namespace thornbrake::app
