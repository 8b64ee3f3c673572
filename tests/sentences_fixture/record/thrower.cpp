void fromTheCore(int n)
{
    if (n > 0)
        throw RunError(MessageId::RowTooLong, {num(n)});
    if (n < 0)
        throw RunError("O número "
                       + num(n) + " é negativo.");
}
