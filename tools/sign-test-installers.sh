#!/usr/bin/env bash
# Makes test certificates with openssl and signs copies of our minimal test executable with
# osslsigncode, for the installers' signature checks and the update service.
#
# Usage: sign-test-installers.sh FILES_DIR CERTS_DIR [SIZE]
#
# SIZE (bytes) makes the executables at least that large (the benchmark's large installer).
# FILES_DIR receives only the executables, so it can be served as it is:
#   signed.exe           signed by the publisher's code-signing certificate
#   tampered.exe         signed.exe with one byte of its code changed after signing
#   unsigned.exe         the executable as written, with no signature
#   other-publisher.exe  signed by another publisher's certificate
#   not-for-code-signing.exe  signed by a certificate of the publisher's CA that serves TLS
#                        servers, not code signing
#   expired.exe          signed by a code-signing certificate of the publisher's CA that expired
#                        a day before it was issued
# CERTS_DIR receives the certificates and their keys; publisher-ca.pem is the certificate a
# build pins as its installers' publisher, other-ca.pem the other publisher's.
set -euo pipefail

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: $0 FILES_DIR CERTS_DIR [SIZE]" >&2
  exit 2
fi
files=$1
certs=$2
size=${3:-0}
here=$(cd "$(dirname "$0")" && pwd)

for tool in openssl osslsigncode python3; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is missing (tools/install-deps.sh installs it)" >&2
    exit 1
  fi
done

mkdir -p "$files" "$certs"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A certificate for USAGE that CA issues for DAYS (default 30; a negative count makes an expired
# one): NAME-signer.pem, its key and NAME-chain.pem.
# issue_signer CA NAME "COMMON NAME" USAGE [DAYS]
issue_signer() {
  local ca=$1 name=$2 common=$3 usage=$4 days=${5:-30}
  openssl req -new -newkey rsa:2048 -nodes -keyout "$certs/$name-signer.key" \
    -out "$work/$name-signer.csr" -subj "/CN=$common" 2>/dev/null
  printf '%s\n' "basicConstraints=CA:FALSE" "keyUsage=critical,digitalSignature" \
    "extendedKeyUsage=$usage" > "$work/$name-signer.ext"
  openssl x509 -req -in "$work/$name-signer.csr" -CA "$certs/$ca-ca.pem" \
    -CAkey "$certs/$ca-ca.key" -set_serial "0x$(openssl rand -hex 8)" -days "$days" -sha256 \
    -extfile "$work/$name-signer.ext" -out "$certs/$name-signer.pem" 2>/dev/null
  # The signature carries the signer's certificate and its CA's.
  cat "$certs/$name-signer.pem" "$certs/$ca-ca.pem" > "$certs/$name-chain.pem"
  chmod 0600 "$certs/$name-signer.key"
}

# A publisher: a self-signed CA and a code-signing certificate it issues.
# make_publisher NAME "COMMON NAME"
make_publisher() {
  local name=$1 common=$2
  openssl req -x509 -newkey rsa:2048 -nodes -days 30 -sha256 \
    -keyout "$certs/$name-ca.key" -out "$certs/$name-ca.pem" -subj "/CN=$common CA" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
    2>/dev/null
  # The keys stay readable by their owner only.
  chmod 0600 "$certs/$name-ca.key"
  issue_signer "$name" "$name" "$common Code Signing" codeSigning
}

# sign NAME INPUT OUTPUT
sign() {
  rm -f "$3"
  osslsigncode sign -certs "$certs/$1-chain.pem" -key "$certs/$1-signer.key" -h sha256 \
    -n "Corvandel test installer" -in "$2" -out "$3" >/dev/null
}

make_publisher publisher "Corvandel Test Publisher"
make_publisher other "Another Test Publisher"
issue_signer publisher server "Corvandel Test Server" serverAuth
issue_signer publisher expired "Corvandel Expired Code Signing" codeSigning -1

python3 "$here/make-test-pe.py" "$files/unsigned.exe" "$size"
sign publisher "$files/unsigned.exe" "$files/signed.exe"
sign other "$files/unsigned.exe" "$files/other-publisher.exe"
sign server "$files/unsigned.exe" "$files/not-for-code-signing.exe"
sign expired "$files/unsigned.exe" "$files/expired.exe"

# One byte of the code section (which starts at 0x200) changed after signing.
cp "$files/signed.exe" "$files/tampered.exe"
printf '\x90' | dd of="$files/tampered.exe" bs=1 seek=$((0x200)) conv=notrunc status=none
