#!/usr/bin/env bash
# Rewrites include/Kavrel/Kavrel.h so that it includes every public header.
set -eu
cd "$(dirname "$0")/../include"
{
  echo '#ifndef KAVREL_KAVREL_H'
  echo '#define KAVREL_KAVREL_H'
  echo
  echo '// Every public header of the library.'
  echo
  find Kavrel -name '*.h' ! -path Kavrel/Kavrel.h | LC_ALL=C sort | sed 's/.*/#include <&>/'
  echo
  echo '#endif'
} > Kavrel/Kavrel.h
