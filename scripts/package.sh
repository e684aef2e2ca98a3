#!/usr/bin/env bash
# Builds the programs for release into build-package/ (no tests) and makes a Debian package of
# them with CPack: build-package/tamrela_<version>_<architecture>.deb, then runs lintian on it,
# which must report no error and no warning. Install it with
#   sudo apt-get install ./build-package/tamrela_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
rm -f build-package/tamrela_*.deb
scripts/build.sh build-package -DCMAKE_BUILD_TYPE=Release -DTAMRELA_BUILD_TESTS=OFF
(cd build-package && cpack -G DEB)
# --allow-root: lintian only reads the package, and containers often build as root.
lintian --allow-root --display-info --fail-on error,warning build-package/tamrela_*.deb
ls build-package/tamrela_*.deb
