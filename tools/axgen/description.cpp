// The generator description's tables and record groups (declared in
// description.h), compiled once.
#include "description.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace axgen {

namespace detail {

// Applies f to each record in order and collects one text column. Row j of every table built from
// the same vector therefore describes the same record, and an empty vector gives an empty column.
template <class T, class F>
std::vector<std::string> texts(const std::vector<T>& v, F f) {
  std::vector<std::string> out{};
  for (const T& x : v) out.push_back(f(x));
  return out;
}
// The integer counterpart of texts, with the same ordering rule.
template <class T, class F>
std::vector<int32_t> numbers(const std::vector<T>& v, F f) {
  std::vector<int32_t> out{};
  for (const T& x : v) out.push_back(f(x));
  return out;
}

}  // namespace detail

// The check headers and the driver's own headers, then the tables in the
// order they are read.
model description::build() const {
  using detail::numbers;
  using detail::texts;
  model m;
  const int32_t numcs = count(coefs), numst = count(sets), numss = count(subsets), numfl = count(files);
  const int32_t numrd = count(reads), numwr = count(writes), numtr = count(transfers), numig = count(stmts);
  const int32_t numfm = count(formulas), numin = count(indexes);

  // Coefficient list of the statements and argument sets of the coefficients.
  std::vector<int32_t> csrig{}, ncsrig{}, csstn{}, cnin{};
  // The coefficient lists of the statements are laid end to end, with their lengths kept beside
  // them, so a reader finds a statement's entries by summing the lengths before it. Lists {3, 1}
  // and {2} give ncsrig 2, 1 and csrig 3, 1, 2.
  for (const stmt_d& s : stmts) {
    ncsrig.push_back(count(s.csrig));
    csrig.insert(csrig.end(), s.csrig.begin(), s.csrig.end());
  }
  // Same layout for the coefficients: cnin holds each coefficient's number of arguments and csstn
  // the sets they range over. A scalar adds a 0 to cnin and nothing to csstn.
  for (const coef_d& c : coefs) {
    cnin.push_back(count(c.sets));
    csstn.insert(csstn.end(), c.sets.begin(), c.sets.end());
  }

  // A reference, so the assignments below fill the prelude inside m itself.
  prelude& p = m.pre;
  p.version = id.layout;
  p.numig = numig;
  p.dcsrigm = count(csrig);
  p.numin = numin;
  p.numfm = numfm;
  p.pflag[0] = 1;   // displays are carried out
  p.pflag[7] = 1;   // writes are carried out
  p.pflag[15] = 1;  // assertions are checked
  // The position in this array is the meaning: each count must stay in its slot, and the zeros
  // hold the places between. The total length of csstn, for example, goes to slot 11 and the
  // transfers to slot 13.
  const int32_t c13[15] = {numcs, 0, 0, numfl, numst, numss, numrd, numwr, 0, 0, 0, count(csstn), 0, numtr, 0};
  for (int k = 0; k < 15; ++k) p.counts13[k] = c13[k];
  const int32_t c14[5] = {0, count(displays), numwr, 0, 0};
  for (int k = 0; k < 5; ++k) p.counts14[k] = c14[k];
  p.infofile = id.infofile;
  p.stamp = id.stamp;
  // k is the 1-based statement number that group_of expects. Statements without a group are
  // skipped, so m.groups can be shorter than the statement list, and a position in it need not
  // equal the statement number.
  for (int32_t k = 1; k <= numig; ++k)
    if (stmts[static_cast<std::size_t>(k - 1)].has_group) m.groups.push_back(group_of(k));

  add_checks(m, id.stamp, id.zep, id.sti, id.release, id.compiler, id.ch90cd, id.program_version);
  m.add(ints("TPCR", {0}, 1, "Entries of the value-range list"));
  {
    std::vector<int32_t> pg(13, 0);  // element 11: UPDATE statements
    m.add(ints("PGCN", pg, 1, "Program counts"));
  }

  // Statement list.
  m.add(strings("IGTP", 2, texts(stmts, [](const stmt_d& s) { return s.kind; }), "Statement kinds"));
  m.add(ints("IGLN", numbers(stmts, [](const stmt_d& s) { return s.line; }), 1, "Statement lines"));
  m.add(ints("NCSR", ncsrig, 1, "Coefficient entries per statement"));
  m.add(ints("CSRI", csrig, 1, "Coefficients of the statements"));
  m.add(strings("IGPS", 1, texts(stmts, [](const stmt_d& s) { return s.postsim; }), "Statement postsim flags"));
  m.add(ints("IGTN", numbers(stmts, [](const stmt_d& s) { return s.tbn; }), 1, "Statement table numbers"));
  m.add(strings("FMHR", 1, formulas, "RAS letter per formula"));
  m.add(strings("INNM", 12, indexes, "Index names"));

  // Coefficients.
  if (numcs > 0) {
    // The coefficient tables are left out altogether when there are no coefficients, unlike the
    // subset tables, which are added even when empty. All per-coefficient columns keep the order
    // of coefs.
    m.add(strings("CSNM", 12, texts(coefs, [](const coef_d& c) { return c.name; }), "Coefficient names"));
    m.add(ints("CNIN", cnin, 1, "Coefficient argument counts"));
    m.add(ints("CSTN", csstn, 1, "Coefficient argument sets"));
    m.add(strings("CSOW", 1, texts(coefs, [](const coef_d& c) { return c.ow; }), "Values not kept"));
    m.add(strings("CSSM", 1, texts(coefs, [](const coef_d& c) { return c.sm; }), "Coefficient letters SM"));
    m.add(strings("CSTP", 1, texts(coefs, [](const coef_d& c) { return c.type; }), "Coefficient types"));
    m.add(strings("CSAS", 1, texts(coefs, [](const coef_d& c) { return c.as; }), "Assignment status"));
    m.add(strings("CSNU", 1, texts(coefs, [](const coef_d& c) { return c.nud; }), "Coefficient letters NU"));
    m.add(ints("CSMD", numbers(coefs, [](const coef_d& c) { return c.mpdm; }), 1, "Mapping domain sets"));
    m.add(ints("CSMC", numbers(coefs, [](const coef_d& c) { return c.mpcd; }), 1, "Mapping codomain sets"));
    m.add(strings("CSIU", 1, texts(coefs, [](const coef_d& c) { return c.iufm; }), "Updated values held"));
    m.add(ints("CSDI", numbers(coefs, [](const coef_d& c) { return c.dif; }), 1, "Not a parameter"));
    m.add(strings("CSLB", 80, texts(coefs, [](const coef_d& c) { return c.label; }), "Coefficient labels"));
    m.add(ints("CSRP", numbers(coefs, [](const coef_d& c) { return c.vrp; }), 1, "Value-range positions"));
    m.add(strings("CSRT", 1, {}, "Value-range letters"));
    // A negative nucs means that no count of its own was given, and the number of coefficients is
    // written instead. Zero is a real value and is written as it stands.
    m.add(ints("NUCS", {nucs >= 0 ? nucs : numcs}, 1, "Coefficient count"));
    m.add(strings("CSPI", 1, texts(coefs, [](const coef_d& c) { return c.postsim; }), "Coefficient postsim flags"));
    m.add(strings("CSMT", 2, texts(coefs, [](const coef_d& c) { return c.mptp; }), "Mapping letters"));
  }

  // Sets: fixed elements lie one set after another, in set order.
  std::vector<int32_t> elad{};
  std::vector<std::string> stel{};
  for (const set_d& s : sets) {
    // The position is taken before the set's own elements are appended, so it is the 1-based place
    // of its first element in stel, and 0 marks a set whose elements are not fixed. A fixed set of
    // 3 elements, an unfixed one with none and a fixed set of 2 give 1, 0, 4.
    elad.push_back(s.fixed() ? count(stel) + 1 : 0);
    stel.insert(stel.end(), s.elements.begin(), s.elements.end());
  }
  if (numst > 0) {
    m.add(strings("STNM", 12, texts(sets, [](const set_d& s) { return s.name; }), "Set names"));
    m.add(ints("SZUB", numbers(sets, [](const set_d& s) { return s.bound(); }), 1, "Set size bounds"));
    m.add(ints("ELAD", elad, 1, "First element of each set"));
    m.add(strings("STLB", 80, texts(sets, [](const set_d& s) { return s.label; }), "Set labels"));
    m.add(strings("STEH", 4, texts(sets, [](const set_d& s) { return s.elhd; }), "Element headers"));
    m.add(ints("STEF", numbers(sets, [](const set_d& s) { return s.elfn; }), 1, "Element files"));
    m.add(strings("ELST", 1, texts(sets, [](const set_d& s) { return s.source(); }), "Element status"));
    m.add(strings("STTP", 1, texts(sets, [](const set_d& s) { return s.type; }), "Set types"));
    m.add(ints("STIS", numbers(sets, [](const set_d& s) { return s.iscn; }), 1, "Intertemporal start coefficients"));
    m.add(ints("STIE", numbers(sets, [](const set_d& s) { return s.iecn; }), 1, "Intertemporal end coefficients"));
    m.add(ints("STSI", numbers(sets, [](const set_d& s) { return s.isin; }), 1, "Intertemporal start offsets"));
    m.add(ints("STEI", numbers(sets, [](const set_d& s) { return s.iein; }), 1, "Intertemporal end offsets"));
    m.add(strings("STTM", 6, texts(sets, [](const set_d& s) { return s.stem; }), "Intertemporal stems"));
    m.add(strings("STPS", 1, texts(sets, [](const set_d& s) { return s.postsim; }), "Set postsim flags"));
  }
  // Set expressions.
  {
    // Terms and singletons of the set expressions use the same scheme of lengths plus one joined
    // list. A set without an expression still contributes a zero to both length lists, which keeps
    // them aligned with the set numbers.
    std::vector<int32_t> nterms, items, nsing;
    std::vector<std::string> singles;
    for (const set_d& s : sets) {
      nterms.push_back(count(s.expr));
      items.insert(items.end(), s.expr.begin(), s.expr.end());
      nsing.push_back(count(s.singletons));
      singles.insert(singles.end(), s.singletons.begin(), s.singletons.end());
    }
    m.add(ints("NTSE", nterms, 1, "NTermsSetExp"));
    m.add(ints("SXPA", items, 1, "SetExpArray"));
    m.add(ints("NSSG", nsing, 1, "NumSetSingleton"));
    m.add(strings("SSGA", 12, singles, "SetSingletonArray"));
  }
  // Written even when there are no sets. The order must match the one counted for elad above.
  m.add(strings("STEL", 12, stel, "Fixed elements"));

  // Subsets.
  m.add(ints("SSLS", numbers(subsets, [](const subset_d& s) { return s.small; }), 1, "Small sets"));
  m.add(ints("SSBS", numbers(subsets, [](const subset_d& s) { return s.big; }), 1, "Big sets"));
  m.add(ints("SSEF", numbers(subsets, [](const subset_d& s) { return s.enfn; }), 1, "Element-number files"));
  m.add(strings("SSEH", 4, texts(subsets, [](const subset_d& s) { return s.enhd; }), "Element-number headers"));
  m.add(strings("SSPS", 1, texts(subsets, [](const subset_d& s) { return s.postsim; }), "Subset postsim flags"));

  // Logical files; the update letter of the terminal's data follows them.
  if (numfl > 0) {
    m.add(strings("FLSM", 1, texts(files, [](const file_d& f) { return f.sm; }), "Files taking part"));
    m.add(strings("FLTP", 3, texts(files, [](const file_d& f) { return f.type; }), "File kinds"));
    m.add(strings("FLST", 1, texts(files, [](const file_d& f) { return f.stat; }), "File name status"));
    m.add(strings("FLFM", 1, texts(files, [](const file_d& f) { return f.form; }), "File forms"));
    m.add(strings("FLLN", 20, texts(files, [](const file_d& f) { return f.lname; }), "Logical names"));
    m.add(strings("FLAN", 40, texts(files, [](const file_d& f) { return f.aname; }), "Actual names"));
    m.add(strings("FLTO", 3, texts(files, [](const file_d& f) { return f.too; }), "Text-file orders"));
    m.add(strings("FLSP", 1, texts(files, [](const file_d& f) { return f.sep; }), "Text-file separators"));
  }
  {
    // This column has one row more than the other file tables, so it is built outside the test on
    // numfl: with no files it still holds the single closing letter.
    std::vector<std::string> us = texts(files, [](const file_d& f) { return f.upd; });
    us.push_back("n");
    m.add(strings("FLUS", 1, us, "Update letters"));
  }

  // Reads.
  if (numrd > 0) {
    // A matrix of numrd rows and 7 columns stored column by column, zero where a read has no such
    // argument. With 3 reads, argument 3 of read 2 (r = 1, j = 2) lies at 1 + 2 * 3 = 7.
    std::vector<int32_t> args(static_cast<std::size_t>(numrd) * 7, 0);
    for (int32_t r = 0; r < numrd; ++r) {
      const read_d& x = reads[static_cast<std::size_t>(r)];
      const std::array<int32_t, 7> a = arguments_of(x.coef, x.args).codes;
      for (int32_t j = 0; j < 7; ++j) args[static_cast<std::size_t>(r + j * numrd)] = a[static_cast<std::size_t>(j)];
    }
    m.add(ints("RDFN", numbers(reads, [](const read_d& r) { return r.file; }), 1, "Read files"));
    m.add(ints("RDAG", args, 7, "Read argument codes"));
    m.add(strings("RDIN", 1, texts(reads, [](const read_d& r) { return r.init; }), "Initial reads"));
    m.add(strings("RDHD", 4, texts(reads, [](const read_d& r) { return r.header; }), "Read headers"));
    m.add(strings("RDLN", 70, texts(reads, [](const read_d& r) { return r.longname; }), "Read long names"));
  }
  // Transfers.
  if (numtr > 0) {
    m.add(ints("TRF1", numbers(transfers, [](const transfer_d& t) { return t.from; }), 1, "Transfer from"));
    m.add(ints("TRF2", numbers(transfers, [](const transfer_d& t) { return t.to; }), 1, "Transfer to"));
    m.add(strings("TRHD", 4, texts(transfers, [](const transfer_d& t) { return t.header; }), "Transfer headers"));
    m.add(strings("TRIH", 1, texts(transfers, [](const transfer_d& t) { return t.ifexists; }), "If header exists"));
  }
  // Writes.
  if (numwr > 0) {
    m.add(ints("WRFN", numbers(writes, [](const write_d& w) { return w.file; }), 1, "Write files"));
    m.add(strings("WRHD", 4, texts(writes, [](const write_d& w) { return w.header; }), "Write headers"));
    m.add(strings("WRVL", 1, texts(writes, [](const write_d& w) { return w.vltp; }), "Write value types"));
  }

  // Set mappings (none in these descriptions) and the sums flag.
  m.add(ints("NOMF", {0}, 1, "Number of set mappings"));
  m.add(strings("CITS", 1, {cits}, "Index-in-set tests as sums"));
  // Complementarities (none), and the first pass's needed coefficients.
  m.add(ints("CPIN", {}, 0, "Complementarity integers"));
  // Sets the row count on the table added last, so this line has to follow the CPIN line directly;
  // another add between them would change the wrong table.
  m.table.back().rows = 11;
  m.add(strings("CPCH", 63, {}, "Complementarity texts"));
  // One row per coefficient, all "n"; with no coefficients the table is added empty.
  m.add(strings("CSRC", 1, std::vector<std::string>(static_cast<std::size_t>(numcs), "n"), "Needed at the start"));
  return m;
}

// Completes the arguments given for one use of a coefficient with defaults from its declaration.
// The coefficient number is 1-based; a number outside the table, such as the 0 that group_of
// passes when a set is written, leaves argset empty, and the per-argument lists then shrink to
// nothing.
description::arguments description::arguments_of(int32_t coef, const args_d& a) const {
  arguments x;
  if (coef >= 1 && coef <= count(coefs)) x.argset = coefs[static_cast<std::size_t>(coef - 1)].sets;
  const std::size_t n = x.argset.size();
  x.ieint = a.ieint;
  // Resizing brings each list to exactly one entry per declared argument: short ones are padded
  // with 0, longer ones cut. A zero in ieint means that the argument is not a fixed element.
  x.ieint.resize(n, 0);
  // Without sets of its own, the use ranges over the sets the coefficient was declared with.
  x.argss = a.argss.empty() ? x.argset : a.argss;
  x.argss.resize(n, 0);
  x.nssmap = a.nssmap;
  x.nssmap.resize(n, 0);
  x.mpsk = a.mpsk;
  // The test looks at the caller's lists in a, because x.argss has been filled with defaults by
  // now and would make each use with arguments look like "S". "S" takes precedence over "c", even
  // when some arguments are fixed elements.
  if (!a.argss.empty() || !a.nssmap.empty() || !a.mpsk.empty())
    x.argknd = "S";
  else if (std::any_of(x.ieint.begin(), x.ieint.end(), [](int32_t e) { return e > 0; }))
    x.argknd = "c";
  // One signed number per argument: a fixed element is stored as the negative of its element
  // number, anything else as its set number. With ieint {0, 4} and argss {2, 5} the codes begin 2,
  // -4. Arguments past the seventh get no code.
  for (std::size_t j = 0; j < n && j < 7; ++j) x.codes[j] = x.ieint[j] > 0 ? -x.ieint[j] : x.argss[j];
  return x;
}

// Builds the records of statement k, counted from 1. The statement's kind chooses the table, and
// tbn, also counted from 1, the row in it. Neither number is checked here, so a description must
// give a tbn that exists for the kinds that have a table.
statement_group description::group_of(int32_t k) const {
  const stmt_d& s = stmts[static_cast<std::size_t>(k - 1)];
  const std::size_t n = static_cast<std::size_t>(s.tbn - 1);
  // Gives an empty name for a set number outside the table, so that optional references, such as
  // 0, need no test at the place of use.
  auto set_name = [&](int32_t t) {
    return t >= 1 && t <= count(sets) ? sets[static_cast<std::size_t>(t - 1)].name : "";
  };
  statement_group g;
  if (s.kind == "st") {
    const set_d& x = sets[n];
    g.records.push_back(tag("st"));
    // Designated initialisers must follow the order in which the members are declared, so a new
    // field has to be inserted at its declared place.
    g.records.push_back(set_record({.n1 = s.tbn,
                                    .stnm = x.name,
                                    .szub0 = x.bound(),
                                    .type = x.type,
                                    .szst = x.size_source(),
                                    .elst = x.source(),
                                    .stelfn = x.elfn,
                                    .stelhd = x.elhd,
                                    .isin = x.isin,
                                    .iein = x.iein,
                                    .szcn = x.szcn,
                                    .iscn = x.iscn,
                                    .iecn = x.iecn,
                                    .istem = x.stem,
                                    .iscomp = x.composition(),
                                    .opno1 = x.opno1,
                                    .opno2 = x.opno2,
                                    .setcnd = x.source() == "F",
                                    .postsim = x.postsim}));
  } else if (s.kind == "ss") {
    const subset_d& x = subsets[n];
    g.records.push_back(tag("ss"));
    // Three forms of subset, each with its own record: "C" a complement, "i" an intertemporal
    // subset, and anything else the general record.
    if (x.kind == "C") {
      g.records.push_back(complement_subset_record(x.big, x.without, x.chain, set_name(x.small), set_name(x.big)));
    } else if (x.kind == "i") {
      // The element status is the one given explicitly, otherwise that of the small set, and "i"
      // if the small set's number is not in the table.
      const std::string el = !x.elst.empty() ? x.elst
                             : x.small >= 1 && x.small <= count(sets)
                                 ? sets[static_cast<std::size_t>(x.small - 1)].source()
                                 : "i";
      g.records.push_back(
          intertemporal_subset_record(s.tbn, x.small, x.big, el, set_name(x.small), set_name(x.big), x.postsim));
    } else {
      // Without an explicit type, the presence of a header decides: "n" if element numbers come
      // with one, "e" if not.
      const std::string sstp = !x.sstp.empty() ? x.sstp : x.enhd.empty() ? "e" : "n";
      g.records.push_back(
          subset_record(s.tbn, x.small, x.big, sstp, x.enfn, x.enhd, set_name(x.small), set_name(x.big), x.postsim));
    }
  } else if (s.kind == "tr") {
    const transfer_d& x = transfers[n];
    g.records.push_back(tag("tr"));
    g.records.push_back(transfer_record(x.header, x.from, x.to, x.ifexists));
  } else if (s.kind == "rd" || s.kind == "wr" || s.kind == "ds") {
    // What the three kinds share: the coefficient, its arguments and file.
    int32_t coef = 0, file = 0;
    const args_d* args = nullptr;
    // Non-null for writes alone, so the tests of w below double as tests of the kind.
    const write_d* w = s.kind == "wr" ? &writes[n] : nullptr;
    if (s.kind == "rd") {
      coef = reads[n].coef;
      file = reads[n].file;
      args = &reads[n].args;
    } else if (w) {
      // A write of a set passes coefficient 0, which yields no arguments and a null c. The set's
      // number is put into the main record further down.
      coef = w->set != 0 ? 0 : w->coef;
      file = w->file;
      args = &w->args;
    } else {
      coef = displays[n].coef;
      args = &displays[n].args;
    }
    const arguments a = arguments_of(coef, *args);
    // The coefficient and file are looked up with a range check and become null when there is
    // none, as for a display, whose file stays 0.
    const coef_d* c = coef >= 1 && coef <= count(coefs) ? &coefs[static_cast<std::size_t>(coef - 1)] : nullptr;
    const file_d* f = file >= 1 && file <= count(files) ? &files[static_cast<std::size_t>(file - 1)] : nullptr;
    rwd_main m;
    m.argknd = a.argknd;
    m.csno = coef;
    m.argset = a.argset;
    m.flno = file;
    // Without a file a display gets a blank form, and a read or write gets "t".
    m.flform = f ? f->form : s.kind == "ds" ? " " : "t";
    // A blank or empty order falls back to "row", and in the same way a blank or empty separator
    // to a comma.
    m.txoo = f && f->too != "   " && !f->too.empty() ? f->too : "row";
    m.sepch = f && f->sep != " " && !f->sep.empty() ? f->sep : ",";
    if (c) {
      m.cstp = c->type;
      m.cvname = c->name;
      m.csiufm = c->iufm;
    }
    std::string longname{};
    if (s.kind == "rd") {
      m.header = m.nwhead = reads[n].header;
      m.prelrd = "y";
      m.readno = s.tbn;
      m.ifhex = reads[n].ifhex;
    } else if (w) {
      m.header = m.nwhead = w->header;
      // The long name is cut to 70 characters before its length is taken, so lnlen agrees with the
      // text that long_name_record receives below.
      longname = w->longname.substr(0, 70);
      m.lnlen = static_cast<int32_t>(longname.size());
      // A set is marked by a negative number: writing set 3 gives csno -3 with type "s" and the
      // set's name in place of a coefficient's.
      if (w->set != 0) {
        m.csno = -w->set;
        m.cstp = "s";
        m.cvname = set_name(w->set);
      }
    }
    // A write of a mapping has the tag "wm" and an extra record ahead of the main one. It uses
    // csno and lnlen, so it has to come after both are settled.
    if (w && !w->mapping.empty()) {
      g.records.push_back(tag("wm", k));
      g.records.push_back(mapping_record(w->mpstyl, m.csno, w->mapping, w->mpdom, w->mpcod, m.lnlen));
    } else {
      g.records.push_back(tag(s.kind, k));
    }
    g.records.push_back(main_record(m));
    // Each write has this record, even with an empty long name. After it comes at most one
    // argument record, chosen by argknd.
    if (w) g.records.push_back(long_name_record(longname, m.lnlen));
    if (a.argknd == "c") g.records.push_back(fixed_arguments_record(a.ieint));
    if (a.argknd == "S") g.records.push_back(subset_arguments_record(a.ieint, a.argss, a.nssmap, a.mpsk));
  } else if (s.set_formula) {
    // A set formula is not parsed from text; its tokens come from the statement's coefficient
    // list, leaving out the first entry. A csrig of {5, 2, 7} gives BFM, :=, rv 2, rv 7, EFM.
    std::vector<token> t{{"op", 0, "BFM"}, {"op", 0, ":="}};
    for (std::size_t j = 1; j < s.csrig.size(); ++j) t.push_back({"rv", s.csrig[j], ""});
    t.push_back({"op", 0, "EFM"});
    for (std::string& r : counted(encode(t))) g.records.push_back(std::move(r));
  } else {
    // Any kind not handled above is taken to be a formula. A text that cannot be parsed throws
    // std::invalid_argument, which passes through build, so no model is returned.
    for (std::string& r : counted(encode(formula_tokens(s.formula)))) g.records.push_back(std::move(r));
  }
  return g;
}

// Splits the text into words, then reads them once from left to right. Tokens stay in the order of
// the text, without regrouping by operator precedence. "(all,i,S) X(i) = Y(i) + 1" becomes BFM,
// ALL, in, st, rv, in, :=, rv, in, R+, rc, EALL, EFM. Names must exist in the description's
// tables, or std::invalid_argument is thrown.
std::vector<token> description::formula_tokens(const std::string& text) const {
  // The text as words: names, numbers, quoted elements and single
  // punctuation characters.
  std::vector<std::string> w;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == ' ') {
      ++i;
    } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.') {
      std::size_t j = i;
      while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_' || text[j] == '.'))
        ++j;
      w.push_back(text.substr(i, j - i));
      i = j;
    } else if (c == '"') {
      const std::size_t j = text.find('"', i + 1);
      if (j == std::string::npos) throw std::invalid_argument("unclosed quote in: " + text);
      // The quotes stay on the word: the first character later tells an element from an index.
      // Blanks inside the quotes do not split it.
      w.push_back(text.substr(i, j - i + 1));
      i = j + 1;
    } else {
      w.push_back(std::string(1, c));
      ++i;
    }
  }
  std::size_t at = 0;
  // Returns the exception instead of throwing it, so that callers write throw themselves and the
  // compiler sees that the path ends there.
  auto fail = [&](const std::string& what) -> std::invalid_argument {
    return std::invalid_argument(what + " at word " + std::to_string(at + 1) + " of: " + text);
  };
  // Past the end this gives an empty string, which equals no word, so looking ahead needs no
  // bounds test.
  auto peek = [&](std::size_t ahead = 0) { return at + ahead < w.size() ? w[at + ahead] : std::string(); };
  auto take = [&]() {
    if (at >= w.size()) throw fail("unexpected end");
    return w[at++];
  };
  auto expect = [&](const std::string& x) {
    if (take() != x) throw fail("expected " + x);
  };
  auto lower = [](std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
  };
  // Finds a name in a table and returns its 1-based number. Case matters here, unlike for the
  // words all and sum, and the first of two equal names wins.
  auto number_of = [&](const auto& list, const std::string& name, const char* what) {
    for (std::size_t j = 0; j < list.size(); ++j)
      if (list[j].name == name) return static_cast<int32_t>(j + 1);
    throw fail(std::string("unknown ") + what + " " + name);
  };
  auto index = [&](const std::string& name) {
    for (std::size_t j = 0; j < indexes.size(); ++j)
      if (indexes[j] == name) return static_cast<int32_t>(j + 1);
    throw fail("unknown index " + name);
  };
  std::vector<token> out{{"op", 0, "BFM"}};
  // An index and its set after "all" or "sum": in, st.
  auto quantifier = [&](const char* op) {
    out.push_back({"op", 0, op});
    out.push_back({"in", index(take()), ""});
    expect(",");
    out.push_back({"st", number_of(sets, take(), "set"), ""});
  };
  // Emits the coefficient's number followed by its arguments. A scalar may stand without brackets;
  // otherwise the arguments must match the declared sets in number.
  auto coefficient = [&](const std::string& name) {
    const int32_t k = number_of(coefs, name, "coefficient");
    out.push_back({"rv", k, ""});
    const std::vector<int32_t>& dims = coefs[static_cast<std::size_t>(k - 1)].sets;
    std::size_t n = 0;
    if (peek() == "(") {
      take();
      for (;;) {
        // Tested before the argument is read, because dims[n] is used for quoted elements.
        if (n >= dims.size()) throw fail("too many arguments of " + name);
        const std::string a = take();
        if (a.front() == '"') {
          int32_t set = dims[n];
          // "@" and a set name after a quoted element replace the declared set, and the element's
          // position is then counted in that set.
          if (peek() == "@") {
            take();
            set = number_of(sets, take(), "set");
          }
          const std::vector<std::string>& el = sets[static_cast<std::size_t>(set - 1)].elements;
          const auto e = std::find(el.begin(), el.end(), a.substr(1, a.size() - 2));
          if (e == el.end()) throw fail("no element " + a + " in set " + std::to_string(set));
          // An element needs two tokens, its 1-based position and the set it was counted in. For
          // "b" in a set 4 with elements a, b, c these are el 2 and st 4. An index argument needs
          // just its own number.
          out.push_back({"el", static_cast<int32_t>(e - el.begin()) + 1, ""});
          out.push_back({"st", set, ""});
        } else {
          out.push_back({"in", index(a), ""});
        }
        ++n;
        if (peek() == ")") break;
        expect(",");
      }
      take();
    }
    // Catches too few arguments, including a missing bracket: a coefficient over two sets given
    // one argument fails here.
    if (n != dims.size()) throw fail(name + " needs " + std::to_string(dims.size()) + " arguments");
  };
  // Counts the leading quantifiers, since each must be closed by an EALL at the very end.
  int32_t nall = 0;
  while (peek() == "(" && lower(peek(1)) == "all") {
    at += 2;
    expect(",");
    quantifier("ALL");
    expect(")");
    ++nall;
  }
  coefficient(take());
  expect("=");
  out.push_back({"op", 0, ":="});
  // Both kinds end in the same ")", so this stack remembers which closing token is due. The
  // brackets around coefficient arguments are consumed by the coefficient lambda and do not reach
  // it.
  std::vector<char> open;  // 's' a sum, 'b' a bracket
  while (at < w.size()) {
    const std::string x = take();
    // Without a bracket after it, sum is looked up as an ordinary coefficient name. The bracket of
    // a sum emits no "(" token, as RSUM stands for it.
    if (lower(x) == "sum" && peek() == "(") {
      take();
      quantifier("RSUM");
      expect(",");
      open.push_back('s');
    } else if (x == "(") {
      out.push_back({"op", 0, "("});
      open.push_back('b');
    } else if (x == ")") {
      if (open.empty()) throw fail("unmatched )");
      // In "sum(i,S,(A(i)+1))" the first ")" left for this loop closes the bracket and gives ")",
      // the second closes the sum and gives ESUM.
      out.push_back({"op", 0, open.back() == 's' ? "ESUM" : ")"});
      open.pop_back();
    } else if (x == "+" || x == "-") {
      // The sign gets the prefix R, giving "R+" or "R-", whether it joins two terms or stands
      // before one.
      out.push_back({"op", 0, "R" + x});
    } else if (x == "*" || x == "/" || x == "^") {
      out.push_back({"op", 0, x});
    } else if (std::isdigit(static_cast<unsigned char>(x.front())) || x.front() == '.') {
      // Constants are passed on as the text written, without conversion, so no digits are lost.
      // The first character decides, so a word starting with a digit or a dot is not looked up as
      // a coefficient.
      out.push_back({"rc", 0, x});
    } else {
      coefficient(x);
    }
  }
  if (!open.empty()) throw fail("unclosed bracket");
  // The quantifiers enclose the whole assignment, so their closing tokens follow the right-hand
  // side, one for each ALL.
  for (int32_t q = 0; q < nall; ++q) out.push_back({"op", 0, "EALL"});
  out.push_back({"op", 0, "EFM"});
  return out;
}

}  // namespace axgen
