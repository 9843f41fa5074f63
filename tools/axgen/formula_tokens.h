// The token records of a formula, as the Auxiliary Statement file carries
// them for the arithmetic error report: each token is one or more records
// of exactly four characters, the first a kind code.  This encoder is the
// generator's own and shares nothing with the library's token writer, so
// that a fault of one cannot hide the matching fault of the other.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace axgen {

struct token {
  std::string type;  // two letters: "op", "rv", "in", "el", "st", "rc", ...
  int32_t value = 0;
  std::string text{};
};

// The records of one token.  Integers take one record (up to 3 characters
// of digits) or two (up to 6); texts take a record per three characters,
// continuation records beginning with "*"; an operator is always one
// record, with code "X" and its first three letters when its name is
// longer than three characters.
inline std::vector<std::string> encode(const token& t) {
  struct code {
    std::string_view type;
    char c;
  };
  static constexpr std::array<code, 15> integers{{{"rv", 'C'},
                                                  {"ar", 'A'},
                                                  {"vv", 'V'},
                                                  {"ln", 'F'},
                                                  {"st", 'S'},
                                                  {"in", 'I'},
                                                  {"el", 'E'},
                                                  {"jn", 'J'},
                                                  {"os", 'o'},
                                                  {"i*", 'i'},
                                                  {"j*", 'j'},
                                                  {"ex", 'e'},
                                                  {"df", 'd'},
                                                  {"mp", 'm'},
                                                  {"np", 'n'}}};
  static constexpr std::array<code, 5> texts{{{"rc", 'R'}, {"fn", 'f'}, {"hd", 'H'}, {"lg", 'L'}, {"$p", 'p'}}};
  static constexpr std::array<std::string_view, 25> long_ops{
      "RSUM",  "VSUM",  "ESUM",  "EALL",  "BREAD", "EREAD", "BWRIT", "EWRIT", "BDISP",
      "EDISP", "BFARG", "EFARG", "BCOND", "ECOND", "RPROD", "EPROD", "MAXS",  "EMAXS",
      "MINS",  "EMINS", "ISUM",  "IPROD", "IMAXS", "IMINS", "BICE"};
  auto pad = [](std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
  };
  for (const code& k : integers) {
    if (t.type != k.type) continue;
    const std::string d = std::to_string(t.value);
    if (d.size() > 6) throw std::invalid_argument("token integer too large: " + d);
    if (d.size() <= 3) return {pad(std::string(1, k.c) + d, 4)};
    return {std::string(1, k.c) + d.substr(0, 2) + "*", pad(d.substr(2), 4)};
  }
  if (t.type == "op") {
    const std::string name = t.text.substr(0, t.text.find(' '));
    if (name.empty()) throw std::invalid_argument("empty operator");
    if (name.size() <= 3) return {pad("O" + name, 4)};
    for (std::string_view o : long_ops)
      if (o == name) return {"X" + name.substr(0, 3)};
    throw std::invalid_argument("operator without a stored form: " + name);
  }
  for (const code& k : texts) {
    if (t.type != k.type) continue;
    const std::string s = t.type == "$p" ? std::string(" ") : t.text;
    if (s.size() > 128) throw std::invalid_argument("token text too long: " + s);
    std::vector<std::string> out{pad(std::string(1, k.c) + s.substr(0, 3), 4)};
    for (std::size_t at = 3; at < s.size(); at += 3) out.push_back(pad("*" + s.substr(at, 3), 4));
    return out;
  }
  throw std::invalid_argument("unknown token type: " + t.type);
}

inline std::vector<std::string> encode(const std::vector<token>& ts) {
  std::vector<std::string> out;
  for (const token& t : ts) {
    std::vector<std::string> r = encode(t);
    out.insert(out.end(), r.begin(), r.end());
  }
  return out;
}

}  // namespace axgen
