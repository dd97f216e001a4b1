/*
 * Encodes and decodes the tagged byte stream between the Jet-reading child and its parent. The
 * writer appends each item to a buffer and writes the buffer out to the descriptor once it reaches
 * 64 KiB; end() writes the rest. The parser walks the bytes with a cursor that checks the bytes
 * left before every read. It builds a JetReply and gives nothing for any malformed or unterminated
 * stream.
 */
#include "platform/db/jet_reply.h"

#include <cstdint>
#include <cstring>

#include "platform/db/child_process.h"

namespace vm::db {

namespace {

constexpr size_t kFlushAt = 64 * 1024;

// Least significant byte first, so 5 becomes the bytes 05 00 00 00.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Reads the stream front to back; every read checks the bytes left.
class Cursor {
 public:
  explicit Cursor(const QByteArray& b) : p_(reinterpret_cast<const unsigned char*>(b.constData())),
                                         left_(static_cast<size_t>(b.size())) {}
  bool done() const { return left_ == 0; }
  bool byte(unsigned char& c) {
    if (left_ < 1) return false;
    c = *p_++;
    --left_;
    return true;
  }
  bool u64(uint64_t& v) {
    if (left_ < 8) return false;
    v = 0;
    // Reads from the last byte down, so the first byte ends least significant, as the writer put
    // it.
    for (int i = 7; i >= 0; --i) v = (v << 8) | p_[i];
    p_ += 8;
    left_ -= 8;
    return true;
  }
  bool text(QString& s) {
    if (left_ < 4) return false;
    uint32_t n = uint32_t(p_[0]) | uint32_t(p_[1]) << 8 | uint32_t(p_[2]) << 16 | uint32_t(p_[3]) << 24;
    p_ += 4;
    left_ -= 4;
    // A count past the bytes left means a cut or damaged stream, and the read fails before it
    // copies anything.
    if (n > left_) return false;
    s = QString::fromUtf8(reinterpret_cast<const char*>(p_), static_cast<qsizetype>(n));
    p_ += n;
    left_ -= n;
    return true;
  }

 private:
  const unsigned char* p_;
  size_t left_;
};

}  // namespace

void JetReplyWriter::tag(char t) {
  buffer_.push_back(t);
  if (buffer_.size() >= kFlushAt) flush();
}

void JetReplyWriter::text(char t, std::string_view s) {
  buffer_.push_back(t);
  PutU32(buffer_, static_cast<uint32_t>(s.size()));
  buffer_.append(s);
  if (buffer_.size() >= kFlushAt) flush();
}

void JetReplyWriter::number(double d) {
  uint64_t bits;
  // The double's bits are sent unchanged, and the parser copies them back the same way.
  std::memcpy(&bits, &d, sizeof bits);
  buffer_.push_back('D');
  for (int i = 0; i < 8; ++i) buffer_.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
  if (buffer_.size() >= kFlushAt) flush();
}

void JetReplyWriter::flush() {
  if (!buffer_.empty()) WriteAll(fd_, buffer_.data(), buffer_.size());
  buffer_.clear();
}

std::optional<JetReply> ParseJetReply(const QByteArray& bytes) {
  JetReply reply;
  Cursor in(bytes);
  std::vector<Value>* row = nullptr;
  // A row is complete once it holds one value for each column. Before any 'R' there is no row, and
  // that counts as complete.
  auto rowComplete = [&] { return row == nullptr || row->size() == static_cast<size_t>(reply.columns.size()); };
  auto addValue = [&](Value v) {
    // A value outside a row, or past the column count, is refused.
    if (row == nullptr || rowComplete()) return false;
    row->push_back(std::move(v));
    return true;
  };
  unsigned char t;
  while (in.byte(t)) {
    QString s;
    uint64_t bits;
    switch (t) {
      case 'T':
        if (!in.text(s)) return std::nullopt;
        reply.tables << s;
        break;
      case 'C':
        // Every column name must come before the first row, so that each row is measured against
        // the final column count.
        if (!in.text(s) || !reply.rows.empty()) return std::nullopt;
        reply.columns << s;
        break;
      case 'R':
        if (!rowComplete()) return std::nullopt;
        reply.rows.emplace_back();
        row = &reply.rows.back();
        break;
      case 'N':
        if (!addValue(Value::null())) return std::nullopt;
        break;
      case 'D': {
        double d;
        if (!in.u64(bits)) return std::nullopt;
        std::memcpy(&d, &bits, sizeof d);
        if (!addValue(Value(d))) return std::nullopt;
        break;
      }
      case 'S':
        if (!in.text(s) || !addValue(Value(s))) return std::nullopt;
        break;
      case 'E':
        if (!in.text(s)) return std::nullopt;
        reply.error = s;
        break;
      case 'Z':
        // 'Z' must be the last byte; anything after it is refused.
        if (!in.done()) return std::nullopt;
        if (!rowComplete()) {
          // A child that named its failure may stop in the middle of a row.
          if (reply.error.isEmpty()) return std::nullopt;
          // The partial row is dropped, so every row kept has one value per column.
          reply.rows.pop_back();
        }
        return reply;
      default:
        return std::nullopt;
    }
  }
  return std::nullopt;  // no end mark: the child stopped before it finished
}

}  // namespace vm::db
