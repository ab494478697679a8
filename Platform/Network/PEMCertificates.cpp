/*
 * Counts certificate markers by text search, then has OpenSSL parse the text from a memory buffer,
 * counting certificates until one fails to read.
 */
#include "Platform/Network/PEMCertificates.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

PEMCertificateCount countPEMCertificates(const std::string& pem) {
    PEMCertificateCount count;
    static constexpr std::string_view kBegin = "-----BEGIN CERTIFICATE-----";
    for (size_t at = pem.find(kBegin); at != std::string::npos; at = pem.find(kBegin, at + kBegin.size()))
        ++count.blocks;
    // With no markers there is nothing to parse; the size limit keeps the length within the int
    // that BIO_new_mem_buf takes.
    if (count.blocks == 0 || pem.size() > size_t(INT32_MAX)) return count;
    BIO* bio = BIO_new_mem_buf(pem.data(), int(pem.size()));
    if (!bio) return count;
    // Each read takes the next certificate block; one that does not read ends the walk.
    while (X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        ++count.readable;
        X509_free(certificate);
    }
    BIO_free(bio);
    // The failed final read leaves an error queued; clearing it keeps later OpenSSL calls from
    // seeing it.
    ERR_clear_error();
    return count;
}
