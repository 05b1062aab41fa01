<?xml version="1.0"?>
<!-- Siblings found by their local name, a name fixed for each lookup: the
     element's own name with 'info' added (as DocBook stylesheets find an
     element's info), a variable, a literal; every element asks the same
     parent again, with positions and further predicates after the name. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:x="urn:x">
  <xsl:output method="text"/>
  <xsl:template match="/">
    <xsl:for-each select="book/*[not(contains(local-name(), 'info'))]">
      <xsl:variable name="n" select="local-name()"/>
      <xsl:value-of select="concat(@n, ' ', $n, ': ')"/>
      <xsl:value-of select="count(../*[local-name(.) = concat(local-name(current()), 'info')])"/>
      <xsl:text> </xsl:text>
      <xsl:value-of select="../*[local-name() = concat($n, 'info')][last()]/@n"/>
      <xsl:text> </xsl:text>
      <xsl:value-of select="../x:*[local-name() = concat($n, 'info')][1]/@n"/>
      <xsl:text> </xsl:text>
      <xsl:value-of select="count(../*[local-name() = $n][@n &lt; current()/@n])"/>
      <xsl:text> </xsl:text>
      <xsl:value-of select="count(../node()[local-name() = 'chapterinfo'])"/>
      <xsl:value-of select="count(../*[local-name() = 'chapterinfo'])"/>
      <xsl:value-of select="count(../chapter)"/>
      <xsl:text>&#10;</xsl:text>
    </xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
