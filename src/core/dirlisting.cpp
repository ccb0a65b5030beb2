// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dirlisting.h"

#include <QDir>
#include <QFileInfo>
#include <QStringTokenizer>

#include <algorithm>

namespace tunorama {

namespace {

constexpr QChar kSeparator = u'/';

bool sameLetter(QChar a, QChar b) {
  return a == b || a.toCaseFolded() == b.toCaseFolded();
}

// Only '0' to '9' count as digits; other Unicode digits compare as ordinary characters.
bool isAsciiDigit(QChar c) {
  return c >= u'0' && c <= u'9';
}

// Digit runs compare by value (leading zeros ignored, so any length works),
// everything else character by character without regard to case. 0 for
// names that differ only in case or leading zeros.
int naturalCompare(QStringView a, QStringView b) {
  qsizetype i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (isAsciiDigit(a[i]) && isAsciiDigit(b[j])) {
      while (i < a.size() && a[i] == u'0') ++i;
      while (j < b.size() && b[j] == u'0') ++j;
      qsizetype ei = i, ej = j;
      while (ei < a.size() && isAsciiDigit(a[ei])) ++ei;
      while (ej < b.size() && isAsciiDigit(b[ej])) ++ej;
      // Once leading zeros are skipped, the longer digit run is the larger number: "10" against
      // "2" has length 2 against 1, so the result is 1.
      if (ei - i != ej - j) return ei - i < ej - j ? -1 : 1;
      // Runs of equal length compare character by character, which for decimal digits is numeric
      // order.
      const int c = a.sliced(i, ei - i).compare(b.sliced(j, ej - j));
      if (c != 0) return c;
      i = ei;
      j = ej;
      continue;
    }
    const QChar ca = a[i].toCaseFolded(), cb = b[j].toCaseFolded();
    if (ca != cb) return ca < cb ? -1 : 1;
    ++i;
    ++j;
  }
  // When one name runs out first, the shorter one is smaller: "a" against "ab" gives 0 - 1 = -1.
  return int(i < a.size()) - int(j < b.size());
}

}  // namespace

bool patternAccepted(const QString& pattern) {
  return !pattern.contains(kSeparator);
}

namespace {

bool matchesOne(QStringView name, QStringView pattern) {
  if (pattern.isEmpty()) return false;
  if (pattern == u"*.*") return true;

  // Greedy match with one backtrack point: the latest '*' takes one more
  // character whenever the rest fails. Linear in practice, never exponential.
  qsizetype n = 0, p = 0;
  // starP is the pattern index of the latest '*' (-1 when there is none); starN is the name index
  // where that star's run currently ends.
  qsizetype starP = -1, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == u'*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == u'?' || sameLetter(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (starP >= 0) {
      // The star takes one more character and matching resumes just after it: "*b" on "ab" fails
      // 'a' against 'b', then the star takes 'a' and 'b' matches.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

}  // namespace

bool matchesPattern(const QString& name, const QString& pattern) {
  // An empty piece, as in "*.mp3;", matches nothing because matchesOne refuses the empty pattern.
  for (QStringView one : qTokenize(pattern, u';')) {
    if (matchesOne(name, one.trimmed())) return true;
  }
  return false;
}

void sortForPeople(QStringList& names) {
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    const int c = naturalCompare(a, b);
    // The fallback to UTF-16 order makes the ordering strict and total.
    return c != 0 ? c < 0 : a < b;
  });
}

QStringList listFiles(const QString& dir, const QString& pattern) {
  if (pattern.isEmpty() || !patternAccepted(pattern)) return {};
  // Without QDir::Hidden, names with a leading '.' are left out.
  QStringList names = QDir(dir).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
  names.removeIf([&](const QString& name) { return !matchesPattern(name, pattern); });
  sortForPeople(names);
  return names;
}

QStringList listSubdirs(const QString& dir) {
  QStringList names = QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
  sortForPeople(names);
  return names;
}

QString cleanDirectory(const QString& dir) {
  // An empty dir stands for the working directory.
  return QDir::cleanPath(QFileInfo(dir.isEmpty() ? QStringLiteral(".") : dir).absoluteFilePath());
}

QStringList pathChain(const QString& dir) {
  const QString path = cleanDirectory(dir);
  QStringList chain{QString(kSeparator)};
  // The chain already holds "/", so the scan starts after it: "/home/ann" cuts at 5 for "/home",
  // then finds no separator and takes the whole path.
  qsizetype from = 1;
  while (from < path.size()) {
    qsizetype cut = path.indexOf(kSeparator, from);
    if (cut < 0) cut = path.size();
    chain.append(path.left(cut));
    from = cut + 1;
  }
  return chain;
}

}  // namespace tunorama
