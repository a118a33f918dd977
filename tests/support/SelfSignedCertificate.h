// A throw-away key and self-signed certificate for 127.0.0.1, made in memory for HTTPS tests; the
// certificate can be written out as the PEM file a client is told to trust.
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace tipsy::test {

class SelfSignedCertificate {
public:
    SelfSignedCertificate() {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        if (!key || !cert) throw std::runtime_error("cannot make a test key");
        // The field counts from zero: 2 means X.509 version 3, which extensions require.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Starts a minute in the past, so the certificate is already valid when a client checks it
        // at once.
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer equals subject, as self-signing needs. The name is copied, so it must be complete
        // by now.
        X509_set_issuer_name(cert, name);
        // Clients that connect by IP address match it against this entry.
        AddExtension(NID_subject_alt_name, "IP:127.0.0.1");
        AddExtension(NID_basic_constraints, "critical,CA:TRUE");
        // Signed last, because the signature covers all the fields and extensions set above.
        if (!X509_sign(cert, key, EVP_sha256())) throw std::runtime_error("cannot sign the test certificate");
    }
    ~SelfSignedCertificate() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    SelfSignedCertificate(const SelfSignedCertificate&) = delete;
    SelfSignedCertificate& operator=(const SelfSignedCertificate&) = delete;

    // Both pointers stay owned by this object, so callers must not free them.
    X509* Certificate() const { return cert; }
    EVP_PKEY* Key() const { return key; }
    // Writes the certificate alone; the private key stays in memory.
    void WritePem(const std::filesystem::path& path) const {
        FILE* f = std::fopen(path.c_str(), "w");
        if (!f) throw std::runtime_error("cannot write " + path.string());
        PEM_write_X509(f, cert);
        std::fclose(f);
    }

private:
    void AddExtension(int nid, const char* value) {
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        // The certificate is its own issuer, so it fills both roles.
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        if (!ext) throw std::runtime_error("cannot add a certificate extension");
        // The certificate takes a copy, so the extension is still freed here.
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }

    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
};

}  // namespace tipsy::test
