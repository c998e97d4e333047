/*
 * Makes a P-256 key and an X.509 certificate signed with that same key, then writes the
 * certificate, but not the key, to a PEM file. The constructor does all of it in a fixed order:
 * public key and names, extensions, signature, file. Each failure it checks for leaves as a
 * runtime_error, so no half-built object reaches a test.
 */
#include "tests/services/TestCertificate.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

namespace engine::test {

namespace {

// The certificate is both issuer and subject in the context, so "hash" is computed from its own
// public key, which must be set before this call.
void AddExtension(X509* certificate, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    if (extension == nullptr) throw std::runtime_error("cannot make certificate extension " + value);
    // X509_add_ext stores a copy, so the extension made here still has to be freed; -1 appends it.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

}  // namespace

TestCertificate::TestCertificate(const std::string& altNames, const std::string& pemPath)
    : key_(EVP_EC_gen("P-256"), EVP_PKEY_free), certificate_(X509_new(), X509_free), pemPath_(pemPath) {
    if (!key_ || !certificate_) throw std::runtime_error("cannot make a test key");
    X509* certificate = certificate_.get();
    // Versions count from zero: 2 means X.509 v3, the one that allows extensions.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_set_pubkey(certificate, key_.get());
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("kesh test"), -1, -1, 0);
    X509_set_issuer_name(certificate, name);
    AddExtension(certificate, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(certificate, NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(certificate, NID_subject_key_identifier, "hash");
    AddExtension(certificate, NID_subject_alt_name, altNames);
    // The signature covers all the fields above, so it has to come after them.
    if (X509_sign(certificate, key_.get(), EVP_sha256()) == 0) {
        throw std::runtime_error("cannot sign the test certificate");
    }

    std::FILE* file = std::fopen(pemPath_.c_str(), "w");
    if (file == nullptr) throw std::runtime_error("cannot write " + pemPath_);
    const bool written = PEM_write_X509(file, certificate) == 1;
    std::fclose(file);
    if (!written) throw std::runtime_error("cannot write " + pemPath_);
}

}  // namespace engine::test
