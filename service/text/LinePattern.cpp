/*
 * Compiles a restricted regular expression into a small backtracking program and runs it with
 * memoised states. Parser turns the pattern into a Node tree, refusing anything outside the syntax
 * and appending each character set to the shared sets vector. Emitter lowers the tree to Steps
 * plus a table of literal strings, and CollectPieces derives the fixed pieces for a pre-check.
 * Search first looks for those pieces in order, then Run executes the steps from each start with a
 * per-thread job stack and a bitset of tried (step, position) states that TriedRange clears on
 * exit. Search then copies the capture slots into a boost::wsmatch.
 */
#include "service/text/LinePattern.h"

#include <cctype>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace jubo {
namespace {

using Step = LinePattern::Step;
using CharSet = LinePattern::CharSet;

[[noreturn]] void Refuse(const char* why) { throw std::invalid_argument(std::string("LinePattern: ") + why); }

// One element of the parsed pattern.
struct Node {
  enum Type { kChar, kSet, kGroup, kAlternation, kLineStart, kLineEnd, kSubjectStart } type = kChar;
  wchar_t c = 0;
  int set = -1;
  int group = 0;
  wchar_t quantifier = 0;  // 0, '+', '*' or '?'
  std::vector<Node> children;                    // a group's content
  std::vector<std::vector<Node>> alternatives;  // an alternation's branches, tried in order
};

// Printable ASCII that is neither a space nor a letter or digit: '.' (0x2E) passes, 'd' fails, so
// `\d` is refused by EscapedCharacter.
bool IsAsciiPunctuation(wchar_t c) { return c < 0x80 && c > 0x20 && !std::isalnum(static_cast<int>(c)); }

// The character an escape outside or inside a set stands for. Boost gives `\<` `\>` `\`` `\'`
// a meaning of their own (word and buffer boundaries), so they are refused with every letter
// escape but the four control characters.
wchar_t EscapedCharacter(wchar_t e) {
  switch (e) {
    case L't': return L'\t';
    case L'n': return L'\n';
    case L'r': return L'\r';
    case L'f': return L'\f';
    case L'<': case L'>': case L'`': case L'\'':
      Refuse("boundary escape");
    default:
      if (!IsAsciiPunctuation(e)) Refuse("escape");
      return e;
  }
}

// Recursive descent over p_ with the cursor i_; groups_ counts the opening parentheses seen so
// far.
class Parser {
 public:
  Parser(const std::wstring& pattern, std::vector<CharSet>& sets) : p_(pattern), sets_(sets) {}

  std::vector<Node> Parse() {
    std::vector<Node> sequence = Alternation();
    // Alternation stops only at the end or at an unconsumed ')', so a stop before the end means a
    // surplus closing parenthesis: for "a)b" it stops with i_ at 1.
    if (i_ != p_.size()) Refuse("unbalanced parenthesis");
    return sequence;
  }
  int Groups() const { return groups_; }

 private:
  // A sequence, or branches separated by `|`, which stand as one alternation node.
  std::vector<Node> Alternation() {
    std::vector<Node> first = Sequence();
    // Without a '|' the sequence stands as it is, with no alternation node.
    if (i_ >= p_.size() || p_[i_] != L'|') return first;
    Node alternation;
    alternation.type = Node::kAlternation;
    alternation.alternatives.push_back(std::move(first));
    while (i_ < p_.size() && p_[i_] == L'|') {
      ++i_;
      alternation.alternatives.push_back(Sequence());
    }
    for (const std::vector<Node>& branch : alternation.alternatives) {
      // "a|" and "|a" are refused here.
      if (branch.empty()) Refuse("empty branch");
    }
    // The whole alternation becomes a one-element sequence, so the caller sees it as a single
    // node.
    return {std::move(alternation)};
  }

  std::vector<Node> Sequence() {
    std::vector<Node> sequence;
    // ')' and '|' end a sequence and are left for Alternation or Atom to consume.
    while (i_ < p_.size() && p_[i_] != L')' && p_[i_] != L'|') {
      Node node = Atom();
      if (i_ < p_.size() && (p_[i_] == L'+' || p_[i_] == L'*' || p_[i_] == L'?')) {
        node.quantifier = p_[i_++];
        // "a+?" and "a*+" are refused: a second quantifier would be Perl's lazy or possessive
        // form.
        if (i_ < p_.size() && (p_[i_] == L'+' || p_[i_] == L'*' || p_[i_] == L'?')) Refuse("lazy or possessive repeat");
        if (node.type == Node::kLineStart || node.type == Node::kLineEnd || node.type == Node::kSubjectStart) {
          Refuse("repeated anchor");
        }
        // A group may take only '?', and only when its content cannot match empty: "(a)?" passes,
        // while "(a*)?" and "(a)+" are refused.
        if (node.type == Node::kGroup && (node.quantifier != L'?' || Nullable(node.children))) Refuse("repeated group");
        // A quantified character becomes a one-range set so that the emitter's set code handles
        // it; "x+" turns into the set x..x with '+'.
        if (node.type == Node::kChar) {
          node.type = Node::kSet;
          node.set = AddSet(CharSet{false, false, {{node.c, node.c}}});
        }
      }
      // '{' is refused after an atom, and Atom refuses it elsewhere, so a literal brace must be
      // written `\{`.
      if (i_ < p_.size() && p_[i_] == L'{') Refuse("counted repeat");
      sequence.push_back(std::move(node));
    }
    return sequence;
  }

  Node Atom() {
    Node node;
    const wchar_t c = p_[i_++];
    switch (c) {
      case L'(': {
        // "(?:", "(?=" and the like are refused.
        if (i_ < p_.size() && p_[i_] == L'?') Refuse("special group");
        node.type = Node::kGroup;
        // The number is taken at the opening parenthesis, before the content is parsed; in
        // "((a)b)" the outer group is 1 and the inner is 2.
        node.group = ++groups_;
        node.children = Alternation();
        // "()" is refused: its content is empty.
        if (i_ >= p_.size() || p_[i_] != L')' || node.children.empty()) Refuse("group");
        ++i_;
        break;
      }
      case L'[':
        node.type = Node::kSet;
        node.set = AddSet(Set());
        break;
      case L'.':
        node.type = Node::kSet;
        // '.' is the any-set, which matches every character, line separators included.
        node.set = AddSet(CharSet{true, false, {}});
        break;
      case L'^': node.type = Node::kLineStart; break;
      case L'$': node.type = Node::kLineEnd; break;
      case L'\\':
        if (i_ >= p_.size()) Refuse("trailing backslash");
        // `\A` must be caught before EscapedCharacter, which would refuse the letter A.
        if (p_[i_] == L'A') {
          ++i_;
          node.type = Node::kSubjectStart;
          break;
        }
        node.c = EscapedCharacter(p_[i_++]);
        break;
      // A quantifier with nothing to repeat, a stray brace and a lone ']' are refused.
      case L'{': case L'}': case L']': case L'+': case L'*': case L'?':
        Refuse("operator");
      default:
        node.c = c;
    }
    return node;
  }

  // After the opening bracket: characters, escapes and ranges up to the closing one.
  CharSet Set() {
    CharSet set;
    if (i_ < p_.size() && p_[i_] == L'^') {
      set.negated = true;
      ++i_;
    }
    // "[]" and "[^]" are refused, although Perl would read such a ']' as a member.
    if (i_ < p_.size() && p_[i_] == L']') Refuse("bracket first in a set");
    while (i_ < p_.size() && p_[i_] != L']') {
      const wchar_t low = SetCharacter();
      wchar_t high = low;
      // '-' makes a range only when a character other than ']' follows it; "[a-]" yields the
      // members 'a' and '-', while "[a-z]" yields one range.
      if (i_ + 1 < p_.size() && p_[i_] == L'-' && p_[i_ + 1] != L']') {
        ++i_;
        high = SetCharacter();
        // "[z-a]" is refused.
        if (high < low) Refuse("range");
      }
      set.ranges.emplace_back(low, high);
    }
    // An unterminated set is refused here.
    if (i_ >= p_.size() || set.ranges.empty()) Refuse("set");
    ++i_;
    return set;
  }

  wchar_t SetCharacter() {
    const wchar_t c = p_[i_++];
    // A '[' inside a set is refused, which keeps out POSIX classes such as "[:alpha:]".
    if (c == L'[') Refuse("class in a set");
    if (c != L'\\') return c;
    if (i_ >= p_.size()) Refuse("trailing backslash");
    return EscapedCharacter(p_[i_++]);
  }

  // Whether the sequence can match the empty string. Anchors and optional or starred nodes consume
  // nothing, and an alternation is nullable when any of its branches is.
  static bool Nullable(const std::vector<Node>& sequence) {
    for (const Node& node : sequence) {
      if (node.quantifier == L'*' || node.quantifier == L'?') continue;
      if (node.type == Node::kChar || node.type == Node::kSet) return false;
      if (node.type == Node::kGroup && !Nullable(node.children)) return false;
      if (node.type == Node::kAlternation) {
        bool any = false;
        for (const std::vector<Node>& branch : node.alternatives) any = any || Nullable(branch);
        if (!any) return false;
      }
    }
    return true;
  }

  // Returns the index of the appended set, which is stored in Node::set and Step::a.
  int AddSet(CharSet set) {
    sets_.push_back(std::move(set));
    return static_cast<int>(sets_.size()) - 1;
  }

  const std::wstring& p_;
  std::size_t i_ = 0;
  int groups_ = 0;
  std::vector<CharSet>& sets_;
};

// Lowers the tree to steps. Consecutive plain characters collect in pending_ and become one
// kLiteral step when any other node comes or Flush is called.
class Emitter {
 public:
  Emitter(std::vector<Step>& steps, std::vector<std::wstring>& literals) : steps_(steps), literals_(literals) {}

  void Sequence(const std::vector<Node>& sequence) {
    for (const Node& node : sequence) {
      if (node.type == Node::kChar) {
        pending_ += node.c;
        continue;
      }
      // The flush puts the literal ahead of the node that ended it, keeping the pattern's order.
      Flush();
      const int here = Size();
      switch (node.type) {
        case Node::kSet:
          switch (node.quantifier) {
            // For "x+" at here = 5 this gives 5: set, 6: split(5, 7); the preferred target loops
            // back, which makes the repeat greedy.
            case L'+':
              Add({Step::kSet, node.set});
              Add({Step::kSplit, here, here + 2});
              break;
            case L'*':
              // For '*': split(take the set, exit past the jump), then the set, then a jump back
              // to the split.
              Add({Step::kSplit, here + 1, here + 3});
              Add({Step::kSet, node.set});
              Add({Step::kJump, here});
              break;
            case L'?':
              Add({Step::kSplit, here + 1, here + 2});
              Add({Step::kSet, node.set});
              break;
            default:
              Add({Step::kSet, node.set});
          }
          break;
        case Node::kGroup: {
          // The skip target is unknown until the body is emitted, so b is patched at the end of
          // this case.
          if (node.quantifier == L'?') Add({Step::kSplit, here + 1, 0});
          // Group g uses slots 2g and 2g+1; the constructor uses slots 0 and 1 for the whole
          // match.
          Add({Step::kSave, 2 * node.group});
          Sequence(node.children);
          Flush();
          Add({Step::kSave, 2 * node.group + 1});
          if (node.quantifier == L'?') steps_[here].b = Size();
          break;
        }
        case Node::kAlternation: {
          // Each branch but the last: a split that tries it first, and a jump past the rest.
          std::vector<int> jumps;
          // For "A|B" starting at s: s: split(s+1, start of B), then A, a jump to the end, then B.
          // The split's b and every jump's a are patched once their targets are known.
          for (std::size_t branch = 0; branch < node.alternatives.size(); ++branch) {
            const bool last = branch + 1 == node.alternatives.size();
            const int split = Size();
            if (!last) Add({Step::kSplit, split + 1, 0});
            Sequence(node.alternatives[branch]);
            Flush();
            if (!last) {
              jumps.push_back(Size());
              Add({Step::kJump, 0});
              steps_[static_cast<std::size_t>(split)].b = Size();
            }
          }
          for (const int jump : jumps) steps_[static_cast<std::size_t>(jump)].a = Size();
          break;
        }
        case Node::kLineStart: Add({Step::kLineStart}); break;
        case Node::kLineEnd: Add({Step::kLineEnd}); break;
        case Node::kSubjectStart: Add({Step::kSubjectStart}); break;
        case Node::kChar: break;
      }
    }
  }

  void Flush() {
    if (pending_.empty()) return;
    literals_.push_back(pending_);
    pending_.clear();
    Add({Step::kLiteral, static_cast<int>(literals_.size()) - 1});
  }

  void Add(Step step) { steps_.push_back(step); }
  int Size() const { return static_cast<int>(steps_.size()); }

 private:
  std::vector<Step>& steps_;
  std::vector<std::wstring>& literals_;
  std::wstring pending_;
};

// The runs of plain characters that every match holds, in order; a group without a
// quantifier continues the run around it, anything optional or repeated ends it.
void CollectPieces(const std::vector<Node>& sequence, std::wstring& run, std::vector<std::wstring>& pieces) {
  // For `a(bc)?d` the pieces are "a" and "d": the optional group ends the run and is left out.
  // Alternations and anchors also end a run.
  for (const Node& node : sequence) {
    if (node.type == Node::kChar) {
      run += node.c;
    } else if (node.type == Node::kGroup && node.quantifier == 0) {
      CollectPieces(node.children, run, pieces);
    } else if (!run.empty()) {
      pieces.push_back(run);
      run.clear();
    }
  }
}

// Boost.Regex's line separators, compared as it compares them (on the low 16 bits).
bool IsSeparator(wchar_t c) {
  // A wchar_t whose low 16 bits are 0x2028, for example 0x12028, also counts as a separator.
  const auto low = static_cast<std::uint16_t>(c);
  return c == L'\n' || c == L'\r' || c == L'\f' || low == 0x2028u || low == 0x2029u || low == 0x85u;
}

struct Job {
  // A save pushes -1 - slot, so step -1 restores slot 0 and step -3 restores slot 2.
  int step;  // negative: restore capture slot -1 - step to `position`
  int position;
};

// Per-thread space of the search: the tried states (all clear between searches) and the jobs.
struct Scratch {
  // One bit per state, at index position * steps + step.
  std::vector<std::uint64_t> tried;
  std::vector<Job> jobs;
  std::vector<int> slots;
};

Scratch& ThreadScratch() {
  // One copy per thread, so concurrent searches do not share state; the buffers are reused and
  // only grow.
  thread_local Scratch scratch;
  return scratch;
}

// Clears the tried states of the positions [low, high] when the search ends, however it ends.
class TriedRange {
 public:
  TriedRange(std::vector<std::uint64_t>& tried, std::size_t steps) : tried_(tried), steps_(steps) {}
  TriedRange(const TriedRange&) = delete;
  TriedRange& operator=(const TriedRange&) = delete;
  // Whole words covering positions low_ to high_ are zeroed. Other bits in those words were clear
  // before the search, so zeroing them too keeps the all-clear rule. With steps 10, low 3 and high
  // 5 this gives first 0 and last 1.
  ~TriedRange() {
    if (!touched_) return;
    const std::size_t first = low_ * steps_ / 64;
    const std::size_t last = ((high_ + 1) * steps_ + 63) / 64;
    std::memset(tried_.data() + first, 0, (last - first) * sizeof(std::uint64_t));
  }

  // True the first time the state is asked for.
  bool First(std::size_t step, std::size_t position) {
    const std::size_t bit = position * steps_ + step;
    std::uint64_t& word = tried_[bit / 64];
    const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
    if (word & mask) return false;
    word |= mask;
    if (!touched_ || position < low_) low_ = position;
    if (!touched_ || position > high_) high_ = position;
    touched_ = true;
    return true;
  }

 private:
  std::vector<std::uint64_t>& tried_;
  std::size_t steps_;
  bool touched_ = false;
  std::size_t low_ = 0;
  std::size_t high_ = 0;
};

}  // namespace

bool LinePattern::CharSet::Contains(wchar_t c) const noexcept {
  // `any` wins before `negated` is looked at; otherwise negation flips membership.
  if (any) return true;
  bool inside = false;
  for (const auto& [low, high] : ranges) {
    if (c >= low && c <= high) {
      inside = true;
      break;
    }
  }
  return inside != negated;
}

LinePattern::LinePattern(const std::wstring& pattern) : expression_(pattern) {
  Parser parser(pattern, sets_);
  const std::vector<Node> nodes = parser.Parse();
  groups_ = parser.Groups();
  // expression_ is built first, so Boost's own refusals throw before parsing. A count mismatch
  // would misplace capture slots relative to Boost's groups.
  if (static_cast<int>(expression_.mark_count()) != groups_) Refuse("group count");

  Emitter emitter(steps_, literals_);
  // Slots 0 and 1 bracket the whole match.
  emitter.Add({Step::kSave, 0});
  emitter.Sequence(nodes);
  emitter.Flush();
  emitter.Add({Step::kSave, 1});
  emitter.Add({Step::kMatch});

  std::wstring run;
  CollectPieces(nodes, run, pieces_);
  if (!run.empty()) pieces_.push_back(run);

  // The first step that is not a save decides: a literal becomes the leading literal, and `\A`
  // anchors the pattern. In "a|b" the first such step is a split, so neither is set.
  for (const Step& step : steps_) {
    if (step.kind == Step::kSave) continue;
    if (step.kind == Step::kLiteral) leadingLiteral_ = step.a;
    anchored_ = step.kind == Step::kSubjectStart;
    break;
  }
}

bool LinePattern::Search(std::wstring::const_iterator first, std::wstring::const_iterator last,
                         boost::wsmatch& match) const {
  const auto length = last - first;
  // An empty range cannot be dereferenced, so an empty literal serves as the base pointer.
  const wchar_t* subject = length > 0 ? &*first : L"";
  const std::wstring_view view(subject, static_cast<std::size_t>(length));
  std::size_t at = 0;
  // Each piece is looked for after the end of the previous one; a missing piece means no match
  // without running the program.
  for (const std::wstring& piece : pieces_) {
    at = view.find(piece, at);
    if (at == std::wstring_view::npos) return false;
    at += piece.size();
  }

  std::vector<int>& slots = ThreadScratch().slots;
  // Two slots per group plus the whole match, all -1 (unset).
  slots.assign(2 * (static_cast<std::size_t>(groups_) + 1), -1);
  if (!Run(subject, static_cast<int>(length), slots)) return false;

  // The match as Boost's own search fills it: base and subject, the whole match, then each
  // group that took part (the others stay unmatched at the end of the subject).
  match.set_size(static_cast<std::size_t>(groups_) + 1, first, last);
  match.set_base(first);
  match.set_first(first + slots[0]);
  for (int group = 1; group <= groups_; ++group) {
    const int begin = slots[2 * group];
    const int end = slots[2 * group + 1];
    // A group that took no part keeps what set_size gave it.
    if (begin < 0 || end < 0) continue;
    match.set_first(first + begin, static_cast<std::size_t>(group));
    match.set_second(first + end, static_cast<std::size_t>(group));
  }
  match.set_second(first + slots[1]);
  return true;
}

bool LinePattern::Run(const wchar_t* subject, int length, std::vector<int>& slots) const {
  Scratch& scratch = ThreadScratch();
  const std::size_t steps = steps_.size();
  // Positions run from 0 to length inclusive, hence length + 1 rows of steps bits, rounded up to
  // whole words.
  const std::size_t words = ((static_cast<std::size_t>(length) + 1) * steps + 63) / 64;
  if (scratch.tried.size() < words) scratch.tried.resize(words, 0);
  TriedRange tried(scratch.tried, steps);
  std::vector<Job>& jobs = scratch.jobs;

  auto atLineStart = [&](int p) {
    if (p == 0) return true;
    const wchar_t before = subject[p - 1];
    // Between a CR and the LF that follows it is no line start: in "a\r\nb" position 2 fails,
    // while position 3 passes.
    if (p != length) return IsSeparator(before) && !(before == L'\r' && subject[p] == L'\n');
    return IsSeparator(before);
  };
  auto atLineEnd = [&](int p) {
    if (p == length) return true;
    if (!IsSeparator(subject[p])) return false;
    return p == 0 || !(subject[p - 1] == L'\r' && subject[p] == L'\n');
  };

  // Every start in order, leftmost first; a state tried from an earlier start has failed
  // and fails again, so the tried marks carry over.
  const std::wstring_view view(subject, static_cast<std::size_t>(length));
  for (int start = 0; start <= length; ++start) {
    // An anchored pattern gets one try, at 0.
    if (anchored_ && start > 0) return false;
    // Start jumps to the next occurrence of the leading literal; with none left, no later start
    // can match.
    if (leadingLiteral_ >= 0) {
      const std::size_t found = view.find(literals_[static_cast<std::size_t>(leadingLiteral_)],
                                          static_cast<std::size_t>(start));
      if (found == std::wstring_view::npos) return false;
      start = static_cast<int>(found);
    }
    // The slots are reset for each start; restore jobs then undo captures within one start.
    std::fill(slots.begin(), slots.end(), -1);
    jobs.clear();
    jobs.push_back({0, start});
    while (!jobs.empty()) {
      const Job job = jobs.back();
      jobs.pop_back();
      // Jobs are LIFO, so a restore runs when the search backs out past the save that pushed it,
      // undoing that path's capture.
      if (job.step < 0) {
        slots[static_cast<std::size_t>(-1 - job.step)] = job.position;
        continue;
      }
      int pc = job.step;
      int p = job.position;
      for (;;) {
        // Success depends only on step and position (captures are never read back), so a state
        // tried before and failed fails again, even from an earlier start.
        if (!tried.First(static_cast<std::size_t>(pc), static_cast<std::size_t>(p))) break;
        const Step& step = steps_[static_cast<std::size_t>(pc)];
        bool next = true;
        switch (step.kind) {
          case Step::kLiteral: {
            const std::wstring& literal = literals_[static_cast<std::size_t>(step.a)];
            const auto size = static_cast<int>(literal.size());
            next = length - p >= size && std::wmemcmp(subject + p, literal.data(), literal.size()) == 0;
            if (next) {
              p += size;
              ++pc;
            }
            break;
          }
          case Step::kSet:
            next = p < length && sets_[static_cast<std::size_t>(step.a)].Contains(subject[p]);
            if (next) {
              ++p;
              ++pc;
            }
            break;
          case Step::kSplit:
            // The alternate target waits on the stack while the preferred one runs, giving Perl's
            // order: greedy repeats first and earlier branches first.
            jobs.push_back({step.b, p});
            pc = step.a;
            break;
          case Step::kJump:
            pc = step.a;
            break;
          case Step::kSave:
            jobs.push_back({-1 - step.a, slots[static_cast<std::size_t>(step.a)]});
            slots[static_cast<std::size_t>(step.a)] = p;
            ++pc;
            break;
          case Step::kLineStart:
            next = atLineStart(p);
            ++pc;
            break;
          case Step::kLineEnd:
            next = atLineEnd(p);
            ++pc;
            break;
          case Step::kSubjectStart:
            next = p == 0;
            ++pc;
            break;
          // The first match reached in that order is the one Perl would report.
          case Step::kMatch:
            return true;
        }
        if (!next) break;
      }
    }
  }
  return false;
}

}  // namespace jubo
