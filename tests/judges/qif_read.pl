#!/usr/bin/perl
# What Finance::QIF reads in a file: a line per transaction (its header, date, amount, number,
# payee, memo, category and status), fields joined by the byte 31; then "count <n>" and
# "sum <total of the amounts>".
#   qif_read.pl FILE
use strict;
use warnings;
use Finance::QIF;

my $qif = Finance::QIF->new(file => $ARGV[0]);
my ($count, $cents) = (0, 0);
while (my $r = $qif->next) {
    print join("\x1f", map { $r->{$_} // "" } qw(header date transaction number payee memo category status)), "\n";
    $count++;
    # Whole cents, so the sum is exact.
    my ($sign, $dollars, $part) = $r->{transaction} =~ /^(-?)(\d+)\.(\d\d)$/ or die "amount $r->{transaction}";
    $cents += ($sign ? -1 : 1) * ($dollars * 100 + $part);
}
print "count $count\n";
printf "sum %s%d.%02d\n", $cents < 0 ? "-" : "", abs($cents) / 100, abs($cents) % 100;
