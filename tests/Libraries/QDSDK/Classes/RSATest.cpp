/*
 * Checks the arbitrary-precision integer type, the RSA helper built on it, two digest helpers and
 * a picture-address builder. The BigInt tests cover parsing and printing, then arithmetic, then
 * modular powers. The RSA tests pass whole keys (a decimal modulus, a newline, a decimal exponent)
 * to rsaEncrypt and compare hex ciphertexts and exact error texts. errorText turns any Result into
 * one comparable string, so success and failure cases use the same EXPECT_EQ form. The
 * picture-address test sets a configuration override and clears it at the end.
 */
#include <gtest/gtest.h>

#include "Libraries/QDSDK/Classes/BigInt.h"
#include "Libraries/QDSDK/Classes/QDSDKUtility.h"
#include "Platform/Storage/Configuration.h"

namespace {

// A 309-digit modulus; the expected ciphertexts were computed independently with
// Python's built-in integers: format(pow(int.from_bytes(text, "big"), 65537, n), "x").
constexpr const char* kModulus309 =
    "2133671881112285712093673872113637520299843506857051131944980323963215472676168161809583700197835847042444933300"
    "5116954670815919519750328380799115634889103151480296514977594436189326799959688353418710702755086746519296713890"
    "6660435899865328069321514287447484494365216564439324566129329071266878824531527906360";

// Returns a fixed placeholder on success so a successful Result still prints as text, and on
// failure returns the error's localized description, which is how the tests below match codes such
// as RSA01 or BIGINT03.
std::string errorText(const Result<std::string>& r) {
    return r ? std::string("(no error)") : r.error()->localizedDescription();
}

// Fixes how sign and leading zeros are normalized: "-0", "000" and "+007" print canonically. Hex
// always has an even digit count (256 gives "0100", 2^64 gives 18 digits), and a negative value
// prints only its magnitude ("-42" gives "2a").
TEST(BigInt, DecimalAndHexadecimalTexts) {
    struct Case {
        const char* in;
        const char* decimal;
        const char* hex;
    } cases[] = {
        {"0", "0", "00"},   {"255", "255", "ff"}, {"256", "256", "0100"}, {"-0", "0", "00"},
        {"+007", "7", "07"}, {"-42", "-42", "2a"}, {"000", "0", "00"},
        {"18446744073709551616", "18446744073709551616", "010000000000000000"},
    };
    for (auto& c : cases) {
        BigInt v(c.in);
        EXPECT_EQ(v.toDecimalString(), c.decimal) << c.in;
        EXPECT_EQ(v.toHexString(), c.hex) << c.in;
    }
    // Negative zero is normalized to a positive sign, so zero prints and tests the same however it
    // was written.
    EXPECT_TRUE(BigInt("-0").isPositive());
    // 4294967295 is the largest 32-bit unsigned value, so the unsigned constructor must carry the
    // full range.
    EXPECT_EQ(BigInt(4294967295u).toDecimalString(), "4294967295");
}

// Parse failures are thrown as BigIntError, and the what() text carries a code: BIGINT03 for empty
// input, BIGINT04 for any other invalid character.
TEST(BigInt, ParseErrors) {
    // Yields the exception text, or the placeholder when construction succeeds, so each call below
    // is one string comparison.
    auto message = [](const char* text) {
        try {
            BigInt v(text);
        } catch (const BigIntError& e) {
            return std::string(e.what());
        }
        return std::string("(no error)");
    };
    EXPECT_EQ(message(""), "Error BIGINT03: Input string empty.");
    EXPECT_EQ(message("12a"), "Error BIGINT04: Input string contains characters other than digits.");
    EXPECT_EQ(message("1 2"), "Error BIGINT04: Input string contains characters other than digits.");
    // Only one leading sign is accepted; the second '-' counts as a non-digit.
    EXPECT_EQ(message("--1"), "Error BIGINT04: Input string contains characters other than digits.");
}

TEST(BigInt, Arithmetic) {
    BigInt a("123456789012345678901234567890"), b("987654321"), q, r;
    EXPECT_EQ((a + b).toDecimalString(), "123456789012345678902222222211");
    // b - a is negative because a has the larger magnitude.
    EXPECT_EQ((b - a).toDecimalString(), "-123456789012345678900246913569");
    EXPECT_EQ((a - a).toDecimalString(), "0");
    // A zero difference carries a positive sign, like a parsed "-0".
    EXPECT_TRUE((a - a).isPositive());
    EXPECT_EQ((a * b).toDecimalString(), "121932631124828532112482853211126352690");
    EXPECT_EQ((a * BigInt::zero()).toDecimalString(), "0");
    EXPECT_EQ((a * b.negated()).toDecimalString(), "-121932631124828532112482853211126352690");
    // divide writes into its out-parameters: 123456789012345678901234567890 =
    // 124999998873437499901 × 987654321 + 574845669.
    BigInt::divide(a, b, q, r);
    EXPECT_EQ(q.toDecimalString(), "124999998873437499901");
    EXPECT_EQ(r.toDecimalString(), "574845669");
    // Division truncates toward zero: the quotient flips sign and the remainder takes the
    // dividend's sign (-574845669), not a positive modulo.
    BigInt::divide(a.negated(), b, q, r);
    EXPECT_EQ(q.toDecimalString(), "-124999998873437499901");
    EXPECT_EQ(r.toDecimalString(), "-574845669");
    // A smaller dividend gives quotient 0 and keeps the whole dividend as remainder.
    BigInt::divide(b, a, q, r);
    EXPECT_EQ(q.toDecimalString(), "0");
    EXPECT_EQ(r.toDecimalString(), "987654321");
    // Divisors longer than nine digits estimate from their leading digits.
    BigInt big("99999999999999999999999999999999999999"), d("99999999999");
    BigInt::divide(big, d, q, r);
    // Checks the identity q·d + r = big with |r| < |d| instead of a literal quotient, which holds
    // whichever estimation path the divisor length selects.
    EXPECT_EQ((q * d + r).toDecimalString(), big.toDecimalString());
    EXPECT_LT(r.compareMagnitude(d), 0);

    // Shifts are by decimal digits, not bits: three places multiply by 1000, and four places right
    // drop the digits 4321.
    EXPECT_EQ(b.shiftLeft(3).toDecimalString(), "987654321000");
    EXPECT_EQ(BigInt::zero().shiftLeft(3).toDecimalString(), "0");
    EXPECT_EQ(b.shiftRight(4).toDecimalString(), "98765");
    // Shifting right by as many digits as b has (nine) throws a BigIntError instead of giving
    // zero.
    EXPECT_THROW(b.shiftRight(9), BigIntError);
    // decremented crosses zero into negatives: 0 − 1 is −1.
    EXPECT_EQ(BigInt::zero().decremented().toDecimalString(), "-1");
    EXPECT_EQ(b.negated().absoluteValue().toDecimalString(), "987654321");
    // compareMagnitude ignores sign: 1 when the left magnitude is larger, 0 for equal magnitudes
    // of opposite signs.
    EXPECT_EQ(a.compareMagnitude(b), 1);
    EXPECT_EQ(b.compareMagnitude(b.negated()), 0);
}

TEST(BigInt, PowerModulo) {
    // Worked case: 4^13 = 67108864, and 67108864 − 135027 × 497 = 445.
    EXPECT_EQ(BigInt("4").powMod(BigInt("13"), BigInt("497")).toDecimalString(), "445");
    // A zero exponent gives 1 whenever the modulus exceeds 1; the case list shows modulus 1 gives
    // 0.
    EXPECT_EQ(BigInt("12345").powMod(BigInt("0"), BigInt("97")).toDecimalString(), "1");
    // Expected values from Python's integers; a negative modulus counts by its size, a
    // negative base keeps the sign of a truncating division.
    struct Case {
        std::string base, exponent, modulus, power;
    } cases[] = {
        {"7", "10", "1", "0"},
        {"10000000000000000000000000000000000000007", "12345678901234567", "18446744073709551616",
         "12227783651365862647"},
        {"123456789", "3", "-1000", "69"},
        {"-7", "3", "10", "-3"},
        {"-7", "2", "10", "9"},
        {"0", "5", "13", "0"},
    };
    // Traced cases: 123456789^3 mod −1000 reduces as 789^3 = 491169069, leaving 69; (−7)^3 = −343
    // truncates to remainder −3; (−7)^2 = 49 leaves a positive 9.
    for (const Case& c : cases)
        EXPECT_EQ(BigInt(c.base).powMod(BigInt(c.exponent), BigInt(c.modulus)).toDecimalString(), c.power)
            << c.base << "^" << c.exponent << " mod " << c.modulus;
    // A base above the modulus is reduced: (n + 5)^65537 mod n is 5^65537 mod n.
    BigInt n(kModulus309);
    // Compares two powMod results rather than a literal, so only the reduction of an oversized
    // base is under test.
    EXPECT_EQ((n + BigInt(5u)).powMod(BigInt(65537u), n).toDecimalString(),
              BigInt(5u).powMod(BigInt(65537u), n).toDecimalString());
    // A zero modulus throws the division-by-zero error, whose text has no numeric code after
    // BIGINT.
    try {
        BigInt("2").powMod(BigInt("3"), BigInt("0"));
        FAIL();
    } catch (const BigIntError& e) {
        EXPECT_STREQ(e.what(), "Error BIGINT: Division by zero.");
    }
    // Negative exponents are refused with BIGINT14; no modular inverse is computed.
    try {
        BigInt("2").powMod(BigInt("-1"), BigInt("97"));
        FAIL();
    } catch (const BigIntError& e) {
        EXPECT_STREQ(e.what(), "Error BIGINT14: Negative exponent not supported.");
    }
}

TEST(RSA, EncryptsOneBlockAsTheServerExpects) {
    // rsaEncrypt parses both halves of the key text as BigInt, so the modulus and exponent errors
    // below come from BigInt parsing.
    std::string key = std::string(kModulus309) + "\n65537";
    // The text mixes ASCII and multi-byte UTF-8 characters; the fixed expected hex pins exactly
    // how those bytes become the number that is encrypted.
    auto c = QDSDKUtility::rsaEncrypt("pa55w0rd-测试", key);
    ASSERT_TRUE(c) << errorText(c);
    EXPECT_EQ(*c,
              "0120ebe9c6d87a383990e0953e2571e4849ffe4fd7d03c83bacc01889673b23eed3b4db4213e86782e7b585fe73121e005455b48"
              "4aaf520f6c0ded6d2ecd22017b6b973759cdcb518192fa828acfe4ef10119a26d40d3ecead5b1cff9b6dcd2f7b8b09e5e272821f"
              "174b6858d846c816b5b4e06aacf07ed1c0da8360af4baaab3d");
    // A 309-digit modulus takes blocks of 102 bytes: 102 bytes are one block, 103 are two.
    std::string block;
    // 102 distinct bytes starting at '0' fill the single-block limit for this modulus exactly.
    for (int i = 0; i < 102; ++i) block.push_back(char(0x30 + i));
    auto full = QDSDKUtility::rsaEncrypt(block, key);
    ASSERT_TRUE(full) << errorText(full);
    EXPECT_EQ(*full,
              "010ecb7fdca8ad37d6847c89831b041cd6293dbf07ed856aef764e163fa1ad44e171065889ff248e016c75f359693fff99a9582ab"
              "84771049a7c1bd9821d3d8959b061ef48e8b7d371234deb53eba9dd8322700e5c88a3cefad16bebcf00478a25b7b38a50dd715569"
              "76a752f9ba9d4f2ddf5bb8871ecaa5d2b85915d7a5b468ed");
    // A longer text is refused as too long, saying how long it may be.
    EXPECT_EQ(errorText(QDSDKUtility::rsaEncrypt(block + "x", key)),
              "Error RSA02: Input text too long: the key takes at most 102 bytes, the text has 103.");
    // Bytes above 0x7f count as 0 to 255: "中" is E4 B8 AD, 14989485.
    auto han = QDSDKUtility::rsaEncrypt("中", "98765432101\n65537");
    // The three bytes E4 B8 AD are read big-endian as 14989485, and the hex result is zero-padded
    // to an even length.
    ASSERT_TRUE(han) << errorText(han);
    EXPECT_EQ(*han, "0b37345a2e");  // 48170818094
}

TEST(RSA, Failures) {
    // A modulus under eight digits is refused with RSA01 before any encryption.
    EXPECT_EQ(errorText(QDSDKUtility::rsaEncrypt("ab", "1234567\n3")), "Error RSA01: Keys must be at least 8 digits long.");
    // Leading zeros do not count: "0001234567" has only seven significant digits.
    EXPECT_EQ(errorText(QDSDKUtility::rsaEncrypt("ab", "0001234567\n3")),
              "Error RSA01: Keys must be at least 8 digits long.");
    // An 8-digit modulus takes blocks of two bytes.
    EXPECT_TRUE(QDSDKUtility::rsaEncrypt("ab", "12345678\n3"));
    // Three bytes with a 10-digit modulus would be two blocks: too long.
    EXPECT_EQ(errorText(QDSDKUtility::rsaEncrypt("abc", "1234567890\n3")),
              "Error RSA02: Input text too long: the key takes at most 2 bytes, the text has 3.");
    // A password of 50 characters (30 of them Chinese, three bytes each) against a 309-digit key.
    std::string password(20, 'p');
    for (int i = 0; i < 30; ++i) password += "密";
    // 20 ASCII bytes plus 30 three-byte characters make 110 bytes, over the 102-byte limit, so the
    // limit counts bytes, not characters.
    EXPECT_EQ(errorText(QDSDKUtility::rsaEncrypt(password, std::string(kModulus309) + "\n65537")),
              "Error RSA02: Input text too long: the key takes at most 102 bytes, the text has 110.");
    // With no newline the exponent text is empty, and BigInt's BIGINT03 is passed through
    // unchanged.
    EXPECT_EQ(errorText(QDSDKUtility::rsaEncrypt("ab", "12345678")), "Error BIGINT03: Input string empty.");
    // Bad characters in the modulus keep the BigInt code too.
    EXPECT_EQ(errorText(QDSDKUtility::rsaEncrypt("ab", "1234x678\n3")),
              "Error BIGINT04: Input string contains characters other than digits.");
    // An empty plaintext fails with the same empty-input error.
    EXPECT_EQ(errorText(QDSDKUtility::rsaEncrypt("", "12345678\n3")), "Error BIGINT03: Input string empty.");
    // A one-digit modulus fails in the RSA error domain, which callers can test instead of the
    // message text.
    auto r = QDSDKUtility::rsaEncrypt("ab", "1\n3");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error()->domain(), QDSDKUtility::kRSAErrorDomain);
}

TEST(QDSDKUtility, DigestsAndPictureAddresses) {
    // Empty data gives nullopt rather than the digest of zero bytes.
    EXPECT_EQ(QDSDKUtility::md5ForData(Bytes{}), std::nullopt);
    EXPECT_EQ(QDSDKUtility::sha1ForData(Bytes{}), std::nullopt);
    // "abc" gives the standard MD5 and SHA-1 test vectors in lowercase hex.
    EXPECT_EQ(QDSDKUtility::md5ForData(Bytes{'a', 'b', 'c'}), std::optional<std::string>("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(QDSDKUtility::sha1ForData(Bytes{'a', 'b', 'c'}),
              std::optional<std::string>("a9993e364706816aba3e25717850c26c9cd0d89d"));

    // In this example the '3' of "i3" fills the %@ of the pattern, and "/tps/" plus the whole
    // short path is appended.
    Configuration::setOverride("serviceClient.pictureURLPattern", Value("https://img0%@.pic.test"));
    EXPECT_EQ(QDSDKUtility::fullUrlForShortAuctionPicPath("i3/T1abc.jpg"),
              std::optional<std::string>("https://img03.pic.test/tps/i3/T1abc.jpg"));
    // A path too short to supply that character gives nullopt.
    EXPECT_EQ(QDSDKUtility::fullUrlForShortAuctionPicPath("i"), std::nullopt);
    EXPECT_EQ(QDSDKUtility::fullUrlForShortAuctionPicPath("i/evil.test"), std::nullopt);  // would change the host
    // Clears the override so later tests see the configured pattern again.
    Configuration::clearOverrides();
}

}  // namespace
