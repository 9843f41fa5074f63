/*
 * Translates the token records of one WRITE or DISPLAY statement into the action records for it. A
 * step machine first reads the tokens into the members of one object; the arguments are then
 * checked against the model tables, which may turn elements into indices and add subset maps;
 * last, the records are put out. The stages must run in this order, since each uses what the one
 * before has filled in. A failure leaves its message in ERRMES and ends the work, but in the last
 * stage some records may already have gone out.
 */
#include "statement_records/rwd_actions.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "run_frame/binary_fields.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "statement_parser/zpsdec.h"
#include "statement_records/action_records.h"
#include "statement_records/token_records.h"
#include "statements/subset_chain.h"

using vx::fstr;

// The initializers are matched by position, so their order must follow the fields of rwd_tables;
// two tables of the same type exchanged here would still compile.
rwd_tables model_rwd_tables(int32_t numfl) {
  const kxinc1::state& c = kxinc1::st;
  const kxinc5::state& k = kxinc5::st;
  return rwd_tables{c.csnind, c.csstnp, c.cstp,   c.csow,  c.csnam,  c.csmpdm, c.csmpcd, c.csstn,
                    c.vcnind, c.vcstnp, c.vcnam,  c.vcstn, c.vcstat, numfl,    k.flfm,   k.fltoo,
                    k.flspsp, k.ssltsn, k.ssbgsn, k.numst, k.szub,   k.stnm,   k.sttp,   k.stelst};
}

namespace {

constexpr std::string_view zpcd3t_name = "ZPCD3T";
// Leads each record built in write_action, so another width would shift all fields behind it.
constexpr std::string_view rwd_filpb = "    ";
// Arguments of an object, and quantifiers active at once.
constexpr int32_t mxind = 7;
// Subset-map chain entries in all: what the executor takes.
constexpr int32_t mxssdn = 60;
// An element's chain has at most one edge per declared subset; never less
// room than the fixed stack it replaces.
constexpr int32_t rwd_min_chain = 200;
// The header of a WRITE (ALLSETS).
constexpr std::string_view all_sets_header = "xXaS";

// The steps follow the tokens of a statement. A whole object goes from after_begin straight to
// file or end; one with arguments passes through object, and through closing if quantifiers are
// open. A DISPLAY skips file, header and long_name, and a WRITE reaches the last two just for a
// file with the letter h.
enum class step { begin, after_begin, object, closing, file, header, long_name, end, done };

// An empty text counts as a blank, so callers can compare letters without testing the length
// first.
char rwd_letter(std::string_view s) { return s.empty() ? ' ' : s.front(); }
// Tables are numbered from 1, so 0 and negative numbers fail.
bool rwd_in_table(int32_t n, int64_t size) { return n >= 1 && n <= size; }
// The view refers to the caller's own character and must not be kept longer than that character
// lives.
std::string_view rwd_one(const char& c) { return {&c, 1}; }

// Holds the state of a single statement. The members down to ERRMES are filled by position in
// zpcd3t, so their order is fixed by that call; the tables and records are held by reference and
// must outlive the object.
struct writer {
  int32_t k, unit;
  bool write;  // a WRITE, else a DISPLAY
  int32_t first, last;
  char postsim;
  std::string_view wrlab, dslab;
  const vx::TextArr& mmrec;
  int32_t tag;
  const rwd_tables& t;
  fstr errmes;

  // The token just read.
  token_outputs tok{mxind, mxind, "DSTMAP declared locally in ZPCD3T"};
  int32_t next = 0;

  // What the statement says.
  char argknd = ' ';
  // Above 0, an entry of the csn tables, or of the vcn tables when VARIABLE is set. Below 0, in a
  // WRITE, the set with the number -OBJECT.
  int32_t object = 0;
  bool variable = false, written_variable = false;
  bool wrtyperec = false, wrmapcrec = false;
  char wrmapc = 'i';
  vx::Arr1<int32_t> active_index{mxind}, active_set{mxind};
  // Both count quantifiers, but differently: OPEN_OPS falls as they are closed, while TPINSK keeps
  // its height, because the argument checks still look up the index and set pairs after the
  // statement has been read.
  int32_t tpinsk = 0, open_ops = 0;
  int32_t narg = 0;
  // One letter per argument, e for an element and i for an index. Argument j is at j - 1 here but
  // at j in VALUE and ELSET.
  std::string inel = std::string(mxind, ' ');
  vx::Arr1<int32_t> value{mxind}, elset{mxind};
  int32_t file = 0;
  char form = '?';
  vx::ftext header{4}, long_name{70};
  int32_t lnlen = 1;

  // What is written for the arguments.
  int32_t nind = 0;
  // ARGSET has the declared sets of the object. The other two are filled if maps are needed: ARGSS
  // with the sets in use and NSSMAP with the signed length of the chain from there to ARGSET.
  vx::Arr1<int32_t> argset{mxind}, argss{mxind}, nssmap{mxind};
  std::vector<int32_t> maps = std::vector<int32_t>(mxssdn);
  int32_t nmpsk = 0;

  bool failed() const { return vx::isE(errmes); }
  bool op(std::string_view name) const { return vx::rtrim(tok.tktp) == "op" && vx::rtrim(tok.tkop) == name; }
  bool is(std::string_view kind) const { return vx::rtrim(tok.tktp) == kind; }
  // Returns false, as fail does, so that a check can report and give up in one return statement.
  bool interr(std::string_view message) {
    vx::interr(errmes, message, zpcd3t_name);
    return false;
  }
  bool fail(std::string_view message) {
    vx::fail(errmes, message, zpcd3t_name);
    return false;
  }

  // Gives the token reader its view of the model tables. This has to happen before the first
  // read_token, which passes these pointers on.
  void prepare() {
    token_arguments& a = tok.a;
    a.nargcs = &t.csnind;
    a.nargvc = &t.vcnind;
    a.numst = t.numst;
    a.stelst = &t.stelst;
    a.ssz = &t.szub;
    a.stnm = &t.stnm;
  }

  // Overwrites the previous token, so whatever is needed later must have been copied out by take.
  bool read_token(int32_t pos) {
    zpnxt2(0, static_cast<int32_t>(mmrec.size()), mmrec, pos, last, next, tok.tktp, tok.tkint, tok.tkop, tok.tkcha,
           tok.tkchal, tok.a, errmes);
    return !vx::passup(errmes, zpcd3t_name);
  }

  // The write-type and value-form operators of a WRITE, read once each.
  // Answers whether the token was one of them (or failed).
  bool type_operators(bool& taken) {
    taken = false;
    // True with TAKEN false is no error; it leaves the token to the caller. That is the answer for
    // each token of a DISPLAY.
    if (!write || !is("op")) return true;
    const std::string_view name = vx::rtrim(tok.tkop);
    // The two flags fix the order: the first operator is read as the type of write, the second as
    // the value form, and later ones are left alone.
    if (!wrtyperec) {
      taken = true;
      if (name == "vv") {
        written_variable = true;
      } else if (name != "rv" && name != "st" && name != "as") {
        return interr("E-Unexpected TKOP for type of write: " + tok.tkop.str());
      }
      wrtyperec = true;
      return true;
    }
    if (!wrmapcrec) {
      taken = true;
      if (name == "el")
        wrmapc = 'c';
      else if (name != "in")
        return interr("E-Unexpected TKOP for WRMAPC: " + tok.tkop.str());
      wrmapcrec = true;
    }
    return true;
  }

  // A whole object (ar).
  bool whole_object(step& s) {
    object = tok.tkint;
    // The sign has two meanings. In a DISPLAY -3 is variable 3 and is turned positive here; in a
    // WRITE it is set 3 and stays negative.
    if (object < 0) {
      if (!write) {
        object = -object;
        variable = true;
        if (!rwd_in_table(object, t.vcnind.size())) return interr("E-Unexpected CSNO");
      } else if (-object > t.numst) {
        return interr("E-Unexpected CSNO");
      }
    } else if (!rwd_in_table(object, t.csnind.size())) {
      return interr("E-Unexpected CSNO");
    }
    s = write ? step::file : step::end;
    return true;
  }

  bool quantifier() {
    int32_t found = 0, at = 0;
    // An index may be active once at a time; otherwise index_arguments could not tell which set
    // belongs to it.
    iarfd(tok.a.qindex, mxind, active_index, 1, tpinsk, found, at, errmes);
    if (vx::passup(errmes, zpcd3t_name)) return false;
    if (found) return fail("E-Index is already active");
    if (tpinsk >= mxind) return interr("E-TPINSK too large");
    if (!rwd_in_table(tok.a.qset, t.numst)) return interr("E-Unexpected set number " + vx::itoa(tok.a.qset));
    ++tpinsk;
    active_index(tpinsk) = tok.a.qindex;
    active_set(tpinsk) = tok.a.qset;
    ++open_ops;
    return true;
  }

  // An object with arguments (rv or vv).
  bool object_with_arguments(step& s) {
    variable = is("vv");
    object = tok.tkint;
    // Type operators may still come between the quantifiers, so this is the first point where both
    // can be demanded.
    if (write && !(wrtyperec && wrmapcrec))
      return interr("E-Expect WRTYPEREC and WRMPACREC true for complicated write");
    if (object <= 0) return interr("E-Expect CSNO > 0");
    if (!rwd_in_table(object, variable ? t.vcnind.size() : t.csnind.size())) return interr("E-Unexpected CSNO");
    narg = tok.a.narg;
    for (int32_t j = 1; j <= narg; ++j) {
      inel[static_cast<std::size_t>(j - 1)] = rwd_letter(tok.iekind(j));
      value(j) = tok.ieint(j);
      elset(j) = tok.elstn(j);
    }
    // Open quantifiers have to be closed before the file or the end operator can follow.
    s = open_ops > 0 ? step::closing : write ? step::file : step::end;
    return true;
  }

  // One token in step S; NEXT tells where the following one starts.  With
  // AGAIN the same token is taken again in the new step.
  bool take(step& s, bool& again) {
    again = false;
    bool taken = false;
    switch (s) {
      case step::begin:
        if (!op(write ? "BWRIT" : "BDISP")) return interr("E-Expected begin operator");
        s = step::after_begin;
        return true;
      case step::after_begin:
        if (is("ar")) {
          argknd = 's';
          return whole_object(s);
        }
        if (op("ALL") || is("rv") || is("vv")) {
          if (is("vv") && !(write && wrtyperec)) return interr("E-Unexpected XIGTP/WRTYPEREC");
          argknd = 'c';
          s = step::object;
          // This token has only chosen the step. It is taken again there, so that ALL is pushed as
          // a quantifier or the object is stored.
          again = true;
          return true;
        }
        if (!type_operators(taken)) return false;
        if (taken) return true;
        vxto1("TKTP=\"%t\"", tok.tktp, 0, errmes);
        if (vx::passup(errmes, zpcd3t_name)) return false;
        return fail("E-Expected AR, CS or ALL");
      case step::object:
        if (op("ALL")) return quantifier();
        if (is("rv") || is("vv")) return object_with_arguments(s);
        return type_operators(taken);
      case step::closing:
        if (open_ops <= 0) return fail("E-No operators on the stack");
        // Each token here closes one quantifier. With two open, the first leaves 1 and the step
        // stays; the second reaches 0 and moves on.
        if (--open_ops > 0) return true;
        if (write) {
          s = step::file;
        } else {
          file = 0;
          header.fill();
          long_name.fill();
          lnlen = 1;
          form = ' ';
          s = step::end;
        }
        return true;
      case step::file:
        if (!is("ln")) return interr("E-Expecting a logical file name");
        file = tok.tkint;
        // File -1 is accepted without a table entry. Other numbers must lie within both NUMFL and
        // the table itself, whichever is smaller, because FLFM is read next.
        if (file != -1 && !rwd_in_table(file, std::min<int64_t>(t.numfl, t.flfm.size())))
          return interr("E-Unexpected file number " + vx::itoa(file));
        if (file > 0 && rwd_letter(t.flfm(file)) == 'h') {
          form = 'h';
          s = step::header;
        } else {
          header.fill();
          long_name.fill();
          lnlen = 1;
          form = file == -1 ? 't' : rwd_letter(t.flfm(file));
          s = step::end;
        }
        return true;
      case step::header:
        if (!is("hd")) return interr("E-Expecting a header");
        // The clamp turns a negative length into an empty text; cast directly, it would become a
        // huge count.
        header = tok.tkcha.view().substr(0, static_cast<std::size_t>(std::clamp(tok.tkchal, 0, tok.tkcha.len())));
        s = step::long_name;
        return true;
      case step::long_name:
        if (!is("lg")) return interr("E-Expecting long name");
        long_name = tok.tkcha.view().substr(0, static_cast<std::size_t>(std::clamp(tok.tkchal, 0, tok.tkcha.len())));
        lnlen = zpsll(long_name);
        s = step::end;
        return true;
      case step::end:
        if (!op(write ? "EWRIT" : "EDISP")) return interr("E-Expected end operator");
        s = step::done;
        return true;
      case step::done:
        break;
    }
    return true;
  }

  // The inner loop offers the same token until it is used up. That is at most twice, since
  // after_begin alone asks for a repeat and moves to a step that does not.
  bool read_statement() {
    step s = step::begin;
    int32_t pos = first;
    while (s != step::done) {
      if (!read_token(pos)) return false;
      bool again = true;
      while (again)
        if (!take(s, again)) return false;
      pos = next;
    }
    return true;
  }

  // The argument sets of the object and what its arguments need.
  bool check_arguments() {
    // Sets have no arguments, so NIND stays 0 for them.
    if (object <= 0) return true;
    const int32_t n = variable ? t.vcnind(object) : t.csnind(object);
    if (n > mxind) return interr("E-Cannot handle more than 7 arguments");
    const int32_t p = variable ? t.vcstnp(object) : t.csstnp(object);
    const vx::Arr1<int32_t>& sets = variable ? t.vcstn : t.csstn;
    // With p 5 and n 3 the entries 5, 6 and 7 are used, and the last must exist. The sum is taken
    // in 64 bits so that a large p cannot overflow. Without arguments p does not matter.
    if (n < 0 || (n > 0 && (p < 1 || int64_t{p} + n - 1 > sets.size()))) return interr("E-Unexpected argument sets");
    nind = n;
    for (int32_t j = 1; j <= n; ++j) argset(j) = sets(p + j - 1);
    if (argknd == 'c') {
      if (narg != nind) return interr("E-Unexpected number of arguments");
      // Elements come first: the indices they become are added to the active ones, where
      // index_arguments must find them.
      if (!elements_as_indices() || !index_arguments()) return false;
    }
    // ARGKND may have changed from c to S by now; both are refused, and just the whole object, s,
    // is let through.
    if (!variable && rwd_letter(t.cstp(object)) == 'i' && nind > 2 && write && argknd != 's')
      return interr("E-Only simple write of int coeff of dim 3 plus allowed");
    return true;
  }

  int32_t skip_postsim() const { return postsim == 'n' ? 1 : 0; }

  // An element of another set than the argument's stands for the
  // one-element set implied for it, which must lie inside the argument set;
  // it becomes an index over that set.
  bool elements_as_indices() {
    const int32_t numss = nssbfi::st.nssbfi;
    std::vector<int32_t> chain(static_cast<std::size_t>(std::max(rwd_min_chain, numss)));
    for (int32_t j = 1; j <= narg; ++j) {
      if (inel[static_cast<std::size_t>(j - 1)] != 'e' || elset(j) == argset(j)) continue;
      const int32_t s = elset(j);
      // A set of one element has no element number other than 1, so any other value is
      // inconsistent.
      if (rwd_letter(t.stelst(s)) != 'f' || t.szub(s) != 1 || value(j) != 1) return interr("E - ZPSCEN check failed");
      int32_t found = 0, depth = 0;
      zpsmis(s, argset(j), skip_postsim(), numss, numss, t.ssltsn, t.ssbgsn, found, depth,
             static_cast<int32_t>(chain.size()), "MSSDE2 decared locally in ZPCD3T", 0, chain, errmes);
      if (vx::passup(errmes, zpcd3t_name)) return false;
      if (!found) return interr("E - ZPSCEN check - not a subset");
      // The new index is one above the highest active one and so cannot clash: with 1 and 4 active
      // it becomes 5, with none active 1.
      int32_t index = 0;
      for (int32_t i = 1; i <= tpinsk; ++i) index = std::max(index, active_index(i));
      if (tpinsk >= mxind) return interr("E-TPINSK too large");
      ++tpinsk;
      active_index(tpinsk) = index + 1;
      active_set(tpinsk) = s;
      inel[static_cast<std::size_t>(j - 1)] = 'i';
      value(j) = index + 1;
    }
    return true;
  }

  // Every index argument must be active; when a quantifier's set is not the
  // argument set, the action needs the subset maps from it upwards.
  bool index_arguments() {
    vx::Arr1<int32_t> qset(mxind);
    // A first pass over all arguments decides whether maps are needed. If the sets agree
    // throughout, ARGKND stays c and no map fields are written.
    bool maps_needed = false;
    for (int32_t j = 1; j <= narg; ++j) {
      const char kind = inel[static_cast<std::size_t>(j - 1)];
      if (kind == 'e') continue;
      if (kind != 'i') return interr("E-Unexpected value of INEL(I)");
      int32_t found = 0, at = 0;
      iarfd(value(j), mxind, active_index, 1, tpinsk, found, at, errmes);
      if (vx::passup(errmes, zpcd3t_name)) return false;
      if (!found) return interr("E-Index not active");
      qset(j) = active_set(at);
      if (qset(j) != argset(j)) maps_needed = true;
    }
    if (!maps_needed) return true;
    argknd = 'S';
    const int32_t numss = nssbfi::st.nssbfi;
    for (int32_t j = 1; j <= narg; ++j) {
      if (inel[static_cast<std::size_t>(j - 1)] == 'e') {
        // A remaining element already belongs to the argument set and needs no map steps.
        argss(j) = argset(j);
        nssmap(j) = 0;
        continue;
      }
      int32_t found = 0, depth = 0;
      // NMPSK passes on how many entries of MAPS are in use, so the chains of the arguments lie
      // end to end: lengths 2 and 1 fill entries 1 to 2 and 3. All arguments share the 60 places.
      zpsmis(qset(j), argset(j), skip_postsim(), numss, numss, t.ssltsn, t.ssbgsn, found, depth, mxssdn, "MXSSDN",
             nmpsk, maps, errmes);
      if (vx::passup(errmes, zpcd3t_name)) return false;
      if (!found) return interr("E-Expect subset");
      const char type = rwd_letter(t.sttp(qset(j)));
      if (type != 'n' && type != 'i') return interr("E-Unexpected STTP");
      argss(j) = qset(j);
      // The sign carries the type of the set: a chain of 2 is stored as -2 for type i and as 2 for
      // type n. NMPSK still grows by 2.
      nssmap(j) = type == 'i' ? -depth : depth;
      nmpsk += depth;
    }
    return true;
  }

  bool put(const vx::recbuf& r) { return vx::write_action_record(unit, r.bytes(), zpcd3t_name, errmes); }

  // Puts out the optional tag, the kind of action, the mapping if there is one, the main record,
  // the long name for a WRITE and last the arguments. Fields are laid down by position, so their
  // order and widths must agree with whatever reads them.
  bool write_action() {
    if (tag && !vx::write_action_tag(unit, "3t", zpcd3t_name, errmes)) return false;
    // OBJECT -1 may equally be set 1; the header tells the two apart.
    const bool all_sets = write && object == -1 && header.view() == all_sets_header;
    if (write && !all_sets && !(wrtyperec && wrmapcrec)) return interr("E-Expect WRTYPEREC,WRMAPCREC for write");
    // CSMPDM is looked up last, because the tests before it make sure that OBJECT is an entry of
    // that table.
    const bool mapping = write && !variable && object > 0 && t.csmpdm(object) >= 1;
    vx::recbuf r;
    r.text(rwd_filpb);
    r.text(mapping ? "wm" : write ? "wr" : "ds");
    r.i32(k);
    if (!put(r)) return false;
    if (!write) file = 0;
    // The value form goes out in the mapping record alone, so without a mapping a c would be lost.
    if (wrmapc == 'c' && !mapping) return interr("E-WRMAP problem");
    if (mapping) {
      r.clear();
      r.text(rwd_filpb);
      r.text(rwd_one(wrmapc));
      r.i32(object);
      r.text(t.csnam(object), 12);
      r.i32(t.csmpdm(object));
      r.i32(t.csmpcd(object));
      r.i32(lnlen);
      if (!put(r)) return false;
    }
    if (variable && rwd_letter(t.vcstat(object)) != 'c' && rwd_letter(t.vcstat(object)) != 'b') {
      vxto2("\\n \\%\\% Sorry, cannot write or display values of variable \"%t\"",
            "\\n  since it has been substituted out of the model.\\n", vx::rtrim(t.vcnam(object)), " ", 0, 0, errmes);
      if (vx::passup(errmes, zpcd3t_name)) return false;
      return fail("E-Cannot write subbed out variable");
    }
    const bool set_object = object < 0;
    const bool has_file = write && file > 0 && !set_object;
    r.clear();
    r.text(rwd_filpb);
    r.text(rwd_one(argknd));
    // A DISPLAY marks a variable by its sign, 7 going out as -7. A WRITE keeps the number positive
    // and sets a separate field to 1 further on.
    r.i32(variable && !write ? -object : object);
    r.i32(nind);
    for (int32_t j = 1; j <= nind; ++j) r.i32(argset(j));
    r.i32(file);
    r.i32(write ? file : 0);
    r.text(rwd_one(form));
    r.text(header, 4);
    r.text(header, 4);
    r.i32(lnlen);
    if (set_object)
      r.text(all_sets ? "S" : "s");
    else
      r.text(variable ? std::string_view("r") : t.cstp(object), 1);
    r.i32(set_object || variable ? 0 : t.csow(object));
    if (set_object)
      r.text(all_sets ? std::string_view() : t.stnm(-object), 15);
    else
      r.text(variable ? t.vcnam(object) : t.csnam(object), 15);
    r.i32(0);
    r.text("y");
    // The file tables are read just for a real entry; file numbers 0 and -1 have none and get the
    // fixed texts.
    r.text(has_file ? t.fltoo(file) : "???", 3);
    r.text(has_file ? t.flspsp(file) : " ", 1);
    r.i32(0);
    r.text(set_object ? "n" : " ");
    r.text(set_object ? std::string_view() : write ? wrlab : dslab, 80);
    r.text(rwd_one(postsim));
    r.i32(write && variable ? 1 : 0);
    r.text(" ");
    if (!put(r)) return false;
    if (write) {
      r.clear();
      r.text(rwd_filpb);
      r.text(long_name.view().substr(0, static_cast<std::size_t>(std::clamp(lnlen, 0, long_name.len()))));
      if (!put(r)) return false;
    }
    // A whole object, kind s, has no argument record.
    if (argknd == 'c' || argknd == 'S') {
      r.clear();
      r.text(rwd_filpb);
      // Elements go out with their number and indices as 0: an element 3 followed by an index
      // gives 3, 0.
      for (int32_t j = 1; j <= nind; ++j) r.i32(inel[static_cast<std::size_t>(j - 1)] == 'e' ? value(j) : 0);
      if (argknd == 'S') {
        // The counts come before the maps because their absolute values, which add up to NMPSK,
        // tell where one argument's chain ends and the next begins.
        for (int32_t j = 1; j <= nind; ++j) r.i32(argss(j));
        for (int32_t j = 1; j <= nind; ++j) r.i32(nssmap(j));
        r.i32(nmpsk);
        for (int32_t m = 0; m < nmpsk; ++m) r.i32(maps[static_cast<std::size_t>(m)]);
      }
      r.i32(0);
      if (!put(r)) return false;
    }
    return true;
  }
};

}  // namespace

void zpcd3t(int32_t k, int32_t unit, std::string_view kind, int32_t first, int32_t last, char postsim,
            std::string_view wrlab, std::string_view dslab, const vx::TextArr& mmrec, int32_t tag, const rwd_tables& t,
            fstr errmes) {
  const std::string_view what = vx::rtrim(kind);
  // With other kinds refused here, WRITE being false can be relied on to mean a DISPLAY.
  if (what != "wr" && what != "ds") return vx::interr(errmes, "E-Unexpected type", zpcd3t_name);
  writer w{k, unit, what == "wr", first, last, postsim, wrlab, dslab, mmrec, tag, t, errmes};
  w.prepare();
  if (!w.read_statement() || !w.check_arguments()) return;
  // The result is dropped because the caller learns of a failure from ERRMES.
  w.write_action();
}
