void fromTheCore(int n)
{
    if (n > 0)
        throw RunError(MessageId::RowTooLong, {num(n)});
    // The check must see a sentence split over lines.
    // clang-format off
    if (n < 0)
        throw RunError("O número "
                       + num(n) + " é negativo.");
    // clang-format on
}
