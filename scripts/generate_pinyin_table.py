#!/usr/bin/env python3
"""Generates the pinyin table of the messaging utilities
(XQMessengerKit/DataService/Utility/PinyinTable.cpp) from the Unihan readings
of Debian's unicode-data package (/usr/share/unicode/Unihan_Readings.txt.bz2).

    python3 scripts/generate_pinyin_table.py [Unihan_Readings.txt(.bz2)] [output.cpp]

Layout (see PinyinTable.h): every character U+4E00...U+9FA5 has a 10-bit code,
its low 8 bits in a byte array indexed by (character - U+4E00), its high 2 bits
packed four characters to a byte (byte (character - U+4E00) >> 2, bits at
2 * (character & 3)). Codes below the syllable count name one reading (the
syllable with that number); codes 512 + i name polyphone record i (at most
164 records, each a count of 1 to 3 followed by three syllable numbers); 1023
means no reading.

Readings lose their tones; u with diaeresis is spelt "v" everywhere (lv, nve).
The syllable list is the tone-less syllables in alphabetical order, followed by
the special readings that have no vowel (hm, hng, m, n, ng, r).

A character's single reading is its kMandarin value (else the most frequent
kHanyuPinlu reading, else the first kHanyuPinyin, kXHC1983 or kTGHZ2013 one).
Polyphone records go to the characters whose modern dictionaries (kXHC1983,
kTGHZ2013, kHanyuPinlu) give two or more tone-less readings, preferring those
whose second reading is most frequent in the kHanyuPinlu corpus and then the
most frequent characters; their readings are ordered by that frequency
(readings without a count follow in dictionary order). READING_ORDER fixes the
order where the spoken order of names differs from the corpus count.

The output depends only on the input file, so the committed table can be
regenerated and compared at any time.
"""

import bz2
import collections
import re
import sys
import unicodedata

FIRST, LAST = 0x4E00, 0x9FA5
COUNT = LAST - FIRST + 1
MAX_SYLLABLES = 422
MAX_POLYPHONES = 164
NO_READING = 1023

# Readings whose first place is fixed (names read the first one).
READING_ORDER = {
    0x957F: ["chang", "zhang"],  # 长
    0x9577: ["chang", "zhang"],  # 長
}

DEFAULT_INPUT = "/usr/share/unicode/Unihan_Readings.txt.bz2"
DEFAULT_OUTPUT = "XQMessengerKit/DataService/Utility/PinyinTable.cpp"


def toneless(reading):
    d = unicodedata.normalize("NFD", reading.strip().lower())
    d = d.replace("u\u0308", "v")
    return "".join(ch for ch in d if not unicodedata.combining(ch))


def unique(seq):
    seen, out = set(), []
    for x in seq:
        if x and x not in seen:
            seen.add(x)
            out.append(x)
    return out


def read_fields(path):
    opener = bz2.open if path.endswith(".bz2") else open
    fields = collections.defaultdict(dict)
    with opener(path, "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cp, name, value = line.rstrip("\n").split("\t", 2)
            c = int(cp[2:], 16)
            if FIRST <= c <= LAST:
                fields[c][name] = value
    return fields


def dictionary_readings(value):
    # "0121.040:cháng 1456.020:zhǎng" / "10001.010:yī,yí"
    out = []
    for entry in value.split():
        out += entry.split(":", 1)[1].split(",")
    return [toneless(x) for x in out]


def pinlu(value):
    # "zhǎng(1879) cháng(1179)": tone-less reading -> summed count. The suffix "r"
    # (儿 as the rhotic ending of another syllable) is no reading of its own.
    counts = collections.Counter()
    for entry in value.split():
        m = re.match(r"(.+)\((\d+)\)", entry)
        if m and toneless(m.group(1)) != "r":
            counts[toneless(m.group(1))] += int(m.group(2))
    return counts


def byte_array(declarator, values):
    lines = ["const uint8_t %s = {" % declarator]
    for i in range(0, len(values), 16):
        lines.append("    " + " ".join("0x%02x," % b for b in values[i:i + 16]))
    return lines + ["};", ""]


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_INPUT
    dst = sys.argv[2] if len(sys.argv) > 2 else DEFAULT_OUTPUT
    fields = read_fields(src)

    primary = {}
    candidates = {}
    all_readings = set()
    for c in range(FIRST, LAST + 1):
        f = fields.get(c, {})
        counts = pinlu(f["kHanyuPinlu"]) if "kHanyuPinlu" in f else collections.Counter()
        mandarin = [toneless(x) for x in f.get("kMandarin", "").split()]
        hanyu = dictionary_readings(f["kHanyuPinyin"]) if "kHanyuPinyin" in f else []
        xhc = dictionary_readings(f["kXHC1983"]) if "kXHC1983" in f else []
        tghz = dictionary_readings(f["kTGHZ2013"]) if "kTGHZ2013" in f else []
        by_count = [r for r, _ in sorted(counts.items(), key=lambda kv: (-kv[1], kv[0]))]
        first = unique(mandarin + by_count + hanyu + xhc + tghz)
        if not first:
            continue
        primary[c] = first[0]
        all_readings.update(first)
        modern_set = set(xhc) | set(tghz) | set(counts)
        modern = unique(by_count + [r for r in mandarin + xhc + tghz if r in modern_set])
        if len(modern) >= 2:
            ordered = READING_ORDER.get(c, [])
            readings = unique(ordered + modern)[:3]
            second = sorted(counts.values(), reverse=True)[1] if len(counts) >= 2 else 0
            candidates[c] = (second, sum(counts.values()), readings)

    chosen = sorted(candidates, key=lambda c: (-candidates[c][0], -candidates[c][1], c))[:MAX_POLYPHONES]
    for c, order in READING_ORDER.items():
        if c not in chosen:
            sys.exit("U+%04X has a fixed reading order but no polyphone record" % c)
    chosen.sort()

    special = sorted(r for r in all_readings if not re.search("[aeiouv]", r))
    regular = sorted(r for r in all_readings if re.search("[aeiouv]", r))
    syllables = regular + special
    if len(syllables) > MAX_SYLLABLES:
        sys.exit("%d syllables do not fit the table" % len(syllables))
    number = {s: i for i, s in enumerate(syllables)}

    codes = [NO_READING] * COUNT
    for c, r in primary.items():
        codes[c - FIRST] = number[r]
    records = []
    for i, c in enumerate(chosen):
        readings = candidates[c][2]
        records.append((len(readings), [number[r] for r in readings] + [0] * (3 - len(readings)), c))
        codes[c - FIRST] = 512 + i

    low = [code & 0xFF for code in codes]
    high = [0] * ((COUNT + 3) // 4)
    for i, code in enumerate(codes):
        c = FIRST + i
        high[i >> 2] |= (code >> 8) << (2 * (c & 3))

    out = []
    out.append("// Generated by scripts/generate_pinyin_table.py from the Unihan readings of")
    out.append("// Debian's unicode-data package. Do not edit; run the script again.")
    out.append('#include "XQMessengerKit/DataService/Utility/PinyinTable.h"')
    out.append("")
    out.append("namespace PinyinTable {")
    out.append("")
    out.append("const size_t kSyllableCount = %d;" % len(syllables))
    out.append("const size_t kPolyphoneCount = %d;" % len(records))
    out.append("")
    out.append("const char* const kSyllables[] = {")
    for i in range(0, len(syllables), 10):
        out.append("    " + " ".join('"%s",' % s for s in syllables[i:i + 10]))
    out.append("};")
    out.append("")
    out.append("const Polyphone kPolyphones[] = {")
    for n, nums, c in records:
        names = "/".join(syllables[x] for x in nums[:n])
        out.append("    {%d, {%d, %d, %d}},  // U+%04X %s %s" % (n, nums[0], nums[1], nums[2], c, chr(c), names))
    out.append("};")
    out.append("")
    out += byte_array("kLowBits[kCharacterCount]", low)
    out += byte_array("kHighBits[kHighBitsSize]", high)
    out.append("}  // namespace PinyinTable")
    with open(dst, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
    print("%s: %d syllables, %d polyphone records, %d characters without a reading"
          % (dst, len(syllables), len(records), codes.count(NO_READING)))


if __name__ == "__main__":
    main()
