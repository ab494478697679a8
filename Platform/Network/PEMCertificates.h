// What a PEM text holds of certificates: its "BEGIN CERTIFICATE" blocks, and how many of
// them read as certificates (a block of garbage between the markers does not).
#pragma once

#include <cstddef>
#include <string>

struct PEMCertificateCount {
    size_t blocks = 0;    // "-----BEGIN CERTIFICATE-----" markers
    size_t readable = 0;  // blocks that read as X.509 certificates
};

PEMCertificateCount countPEMCertificates(const std::string& pem);
