#pragma once
// Running a piece of a test as an ordinary user, so what permissions forbid
// can be tested when the tests run as root (as CI does): root reads and
// writes through permissions.

#include <functional>
#include <string>

namespace tavrin::test {

// Runs work and returns what it returns: when the test runs as root, in a
// child process that has given root up for the user "nobody" (so the files it
// needs must be open to others); otherwise here, as the user the test runs
// as. Throws std::runtime_error when the child cannot become that user or
// does not end normally.
std::string AsOrdinaryUser(const std::function<std::string()>& work);

}  // namespace tavrin::test
