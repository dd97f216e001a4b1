#pragma once
// What the lens-file exchange keeps between its commands.
#include <QString>

namespace vm::exchange {

struct ExchangeState {
  QString LastFileDir;  // the folder of the last completed export; "" until one completes
};

}  // namespace vm::exchange
