# Sourced by the build scripts: compiler cache outside the checkout, shared by every clone.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/quenda-ccache}
export CCACHE_BASEDIR=$root
export CCACHE_NOHASHDIR=1
# The sanitizer ignore list is named by a relative path in the compile options: hash its text instead.
export CCACHE_EXTRAFILES=$root/cmake/sanitizer-ignorelist.txt
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}
# pch_defines and time_macros let it cache the sources compiled with the precompiled headers.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-include_file_mtime,include_file_ctime,time_macros,pch_defines}
jobs=${QD_JOBS:-$(nproc)}
