#pragma once

#include <cstdint>
#include <string>

// What the tests switch in the disk layer: whether unnamed temporaries and the exchange are
// tried (both on by default), and a
// function that runs right before each exchange (or rename), after the last check, where
// another program's last-moment change would fall, and right before what came out is put
// back, when the new file is in place.
namespace runtime::inidisk {

void UseUnnamedTemporaries(bool use);
void UseExchange(bool use);
enum class ExchangeStep { Exchange, PutBack };
using ExchangeHook = void (*)(ExchangeStep step);
void SetExchangeHook(ExchangeHook hook);
// The print that a temporary's name gives for the file at `path` as it is now; 0 when it
// cannot be read.
std::uint64_t PrintOfFile(const std::string& path);

} // namespace runtime::inidisk
