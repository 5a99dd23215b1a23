#include "platform/AuthenticodeInstallers.h"

#include "platform/PeImage.h"
#include "platform/Services.h"

#include <QFile>
#include <QFileInfo>

#include <openssl/asn1.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>

namespace platform {
namespace {

template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* pointer) const { Free(pointer); }
};
template <typename T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Deleter<T, Free>>;

using Pkcs7 = Owned<PKCS7, PKCS7_free>;
using Bio = Owned<BIO, BIO_free_all>;
using Store = Owned<X509_STORE, X509_STORE_free>;
using StoreContext = Owned<X509_STORE_CTX, X509_STORE_CTX_free>;
using DigestInfo = Owned<X509_SIG, X509_SIG_free>;
using Object = Owned<ASN1_OBJECT, ASN1_OBJECT_free>;
using DigestContext = Owned<EVP_MD_CTX, EVP_MD_CTX_free>;

constexpr char kSpcIndirectDataContent[] = "1.3.6.1.4.1.311.2.1.4";
constexpr char kSpcPeImageData[] = "1.3.6.1.4.1.311.2.1.15";

using Verdict = Installers::Verdict;

bool isObject(const ASN1_OBJECT* object, const char* dotted)
{
    const Object expected(OBJ_txt2obj(dotted, 1));
    return object && expected && OBJ_cmp(object, expected.get()) == 0;
}

// Steps into the definite-length SEQUENCE at `at` (which lies below `end`): `at` moves past it and
// `body` and `bodyEnd` bound its contents.
bool enterSequence(const unsigned char*& at, const unsigned char* end, const unsigned char*& body,
    const unsigned char*& bodyEnd)
{
    const unsigned char* inside = at;
    long length = 0;
    int tag = 0;
    int tagClass = 0;
    const int form = ASN1_get_object(&inside, &length, &tag, &tagClass, end - at);
    if (form != V_ASN1_CONSTRUCTED || tag != V_ASN1_SEQUENCE || tagClass != V_ASN1_UNIVERSAL)
        return false;
    body = inside;
    bodyEnd = inside + length;
    at = bodyEnd;
    return true;
}

// The digests an image digest, and the signer's digest of the content, may be made with.
const EVP_MD* imageDigestType(const X509_ALGOR* algorithm)
{
    const ASN1_OBJECT* object = nullptr;
    X509_ALGOR_get0(&object, nullptr, nullptr, algorithm);
    switch (OBJ_obj2nid(object)) {
    case NID_sha1: return EVP_sha1();
    case NID_sha256: return EVP_sha256();
    case NID_sha384: return EVP_sha384();
    case NID_sha512: return EVP_sha512();
    default: return nullptr;
    }
}

// What the signer signed: SpcIndirectDataContent ::= SEQUENCE { data
// SpcAttributeTypeAndOptionalValue (of type SPC_PE_IMAGE_DATA), messageDigest DigestInfo }.
struct IndirectData {
    // The content without its outer tag and length: the bytes the signer's digest covers.
    const unsigned char* signedBytes = nullptr;
    long signedLength = 0;
    const EVP_MD* digestType = nullptr;
    QByteArray digest;
};

bool readIndirectData(const PKCS7* signature, IndirectData& out)
{
    const PKCS7* content = signature->d.sign->contents;
    if (!content || !isObject(content->type, kSpcIndirectDataContent) || !content->d.other
        || content->d.other->type != V_ASN1_SEQUENCE)
        return false;
    const ASN1_STRING* encoded = content->d.other->value.sequence;
    const unsigned char* at = ASN1_STRING_get0_data(encoded);
    const unsigned char* const end = at + ASN1_STRING_length(encoded);

    const unsigned char* body = nullptr;
    const unsigned char* bodyEnd = nullptr;
    if (!enterSequence(at, end, body, bodyEnd) || bodyEnd != end)
        return false;
    out.signedBytes = body;
    out.signedLength = long(bodyEnd - body);

    const unsigned char* data = nullptr;
    const unsigned char* dataEnd = nullptr;
    if (!enterSequence(body, bodyEnd, data, dataEnd))
        return false;
    const Object dataType(d2i_ASN1_OBJECT(nullptr, &data, long(dataEnd - data)));
    if (!isObject(dataType.get(), kSpcPeImageData))
        return false;

    const DigestInfo digestInfo(d2i_X509_SIG(nullptr, &body, long(bodyEnd - body)));
    if (!digestInfo || body != bodyEnd)
        return false;
    const X509_ALGOR* algorithm = nullptr;
    const ASN1_OCTET_STRING* digest = nullptr;
    X509_SIG_get0(digestInfo.get(), &algorithm, &digest);
    out.digestType = imageDigestType(algorithm);
    if (!out.digestType || ASN1_STRING_length(digest) != EVP_MD_get_size(out.digestType))
        return false;
    out.digest = QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(digest)),
        ASN1_STRING_length(digest));
    return true;
}

// The PKCS#7 SignedData, when the bytes hold exactly one (zero padding may follow it).
Pkcs7 parseSignedData(const QByteArray& der)
{
    const auto* at = reinterpret_cast<const unsigned char*>(der.constData());
    const auto* const end = at + der.size();
    Pkcs7 signature(d2i_PKCS7(nullptr, &at, long(der.size())));
    if (!signature || !PKCS7_type_is_signed(signature.get()) || !signature->d.sign
        || !std::all_of(at, end, [](unsigned char byte) { return byte == 0; }))
        return nullptr;
    return signature;
}

QByteArray imageDigest(const PeImage& image, const EVP_MD* type)
{
    const DigestContext context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), type, nullptr) != 1)
        return {};
    bool fed = true;
    const bool read = image.forEachDigestedChunk([&](QByteArrayView chunk) {
        fed = fed && EVP_DigestUpdate(context.get(), chunk.data(), size_t(chunk.size())) == 1;
    });
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    if (!read || !fed
        || EVP_DigestFinal_ex(context.get(), reinterpret_cast<unsigned char*>(digest.data()), &length) != 1)
        return {};
    digest.truncate(int(length));
    return digest;
}

bool sameDigest(const QByteArray& a, const QByteArray& b)
{
    return !a.isEmpty() && a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

// The one signer's certificate, which the signature carries; null when there is not exactly
// one signer or it digests with none of the image digests' algorithms.
X509* soleSigner(PKCS7* signature)
{
    STACK_OF(PKCS7_SIGNER_INFO)* infos = PKCS7_get_signer_info(signature);
    if (sk_PKCS7_SIGNER_INFO_num(infos) != 1)
        return nullptr;
    X509_ALGOR* digestAlgorithm = nullptr;
    PKCS7_SIGNER_INFO_get0_algs(sk_PKCS7_SIGNER_INFO_value(infos, 0), nullptr, &digestAlgorithm, nullptr);
    if (!digestAlgorithm || !imageDigestType(digestAlgorithm))
        return nullptr;
    STACK_OF(X509)* signers = PKCS7_get0_signers(signature, nullptr, 0);
    X509* signer = sk_X509_num(signers) == 1 ? sk_X509_value(signers, 0) : nullptr;
    sk_X509_free(signers); // the certificates belong to the signature
    return signer;
}

// Where the chain from `signer` (through the certificates the signature carries) ends: at the
// pinned publisher (Valid), short of it (OtherPublisher), or broken on the way (Invalid).
Verdict chainVerdict(X509* signer, PKCS7* signature, X509* publisher)
{
    const Store store(X509_STORE_new());
    const StoreContext context(X509_STORE_CTX_new());
    if (!store || !context || (publisher && X509_STORE_add_cert(store.get(), publisher) != 1)
        || X509_STORE_CTX_init(context.get(), store.get(), signer, signature->d.sign->cert) != 1)
        return Verdict::Invalid;
    // The pinned certificate is the anchor, whether it is a root or not.
    X509_STORE_CTX_set_flags(context.get(), X509_V_FLAG_PARTIAL_CHAIN);
    if (X509_verify_cert(context.get()) == 1)
        return Verdict::Valid;
    switch (X509_STORE_CTX_get_error(context.get())) {
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
        return Verdict::OtherPublisher;
    default:
        return Verdict::Invalid;
    }
}

Verdict verifySignedImage(const PeImage& image, X509* publisher)
{
    const Pkcs7 signature = parseSignedData(image.signedData());
    IndirectData indirect;
    if (!signature || !readIndirectData(signature.get(), indirect))
        return Verdict::Invalid;
    X509* const signer = soleSigner(signature.get());
    if (!signer)
        return Verdict::Invalid;

    // The signer's signature over the content; the chain is judged apart, below, as PKCS#7's
    // own chain check asks for an e-mail signer. The content goes in behind a pass-through
    // filter: given a memory BIO itself, PKCS7_verify copies it into one of its own, which it
    // leaks when it cannot set up the signature's digests.
    BIO* const bytes = BIO_new_mem_buf(indirect.signedBytes, int(indirect.signedLength));
    BIO* const filter = BIO_new(BIO_f_null());
    if (!bytes || !filter) {
        BIO_free(bytes);
        BIO_free(filter);
        return Verdict::Invalid;
    }
    const Bio content(BIO_push(filter, bytes));
    if (!content
        || PKCS7_verify(signature.get(), nullptr, nullptr, content.get(), nullptr, PKCS7_NOVERIFY | PKCS7_BINARY) != 1)
        return Verdict::Invalid;
    if (!sameDigest(imageDigest(image, indirect.digestType), indirect.digest))
        return Verdict::Invalid;
    // A signer whose certificate names its uses must name code signing.
    if (!(X509_get_extended_key_usage(signer) & XKU_CODE_SIGN))
        return Verdict::Invalid;
    return chainVerdict(signer, signature.get(), publisher);
}

} // namespace

void AuthenticodeInstallers::X509Free::operator()(X509* certificate) const
{
    X509_free(certificate);
}

AuthenticodeInstallers::AuthenticodeInstallers(const std::string& publisherPem)
{
    if (publisherPem.empty())
        return;
    const Bio pem(BIO_new_mem_buf(publisherPem.data(), int(publisherPem.size())));
    if (pem)
        mPublisher.reset(PEM_read_bio_X509(pem.get(), nullptr, nullptr, nullptr));
    ERR_clear_error();
}

AuthenticodeInstallers::~AuthenticodeInstallers() = default;

Installers::Verdict AuthenticodeInstallers::verify(const std::string& nativePath)
{
    const QString path = QString::fromStdString(nativePath);
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return Verdict::Invalid;
    const PeImage image(file);
    Verdict verdict = Verdict::Invalid;
    switch (image.shape()) {
    case PeImage::Shape::Unsigned: verdict = Verdict::Unsigned; break;
    case PeImage::Shape::Malformed: verdict = Verdict::Invalid; break;
    case PeImage::Shape::Signed: verdict = verifySignedImage(image, mPublisher.get()); break;
    }
    // The reasons of a refusal stay out of this thread's error queue.
    ERR_clear_error();
    return verdict;
}

Installers::LaunchResult AuthenticodeInstallers::launch(const std::string&)
{
    return LaunchResult::NotHere;
}

template <>
std::unique_ptr<Installers> makeDefaultService<Installers>()
{
    return std::make_unique<AuthenticodeInstallers>(AuthenticodeInstallers::buildPublisherPem());
}

} // namespace platform
